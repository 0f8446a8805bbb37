#include "opponents/local_bot.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "cards/fast_rank.h"
#include "records/opponent_profiles.h"
#include "strategy/preflop_chart.h"
#include "strategy/pushfold.h"
#include "table/raise_sizing.h"

namespace tallowick {

namespace {

constexpr std::array<int, 3> SAMPLE_COUNTS = { 24, 72, 320 };
constexpr std::array<double, 3> BET_SHIFT = { 0.0, -0.1, 0.12 };
constexpr std::array<double, 3> PREFLOP_SHIFT = { 0.0, -0.055, 0.055 };
constexpr std::array<double, 3> SIZE_FACTOR = { 1.0, 0.65, 1.35 };
constexpr std::array<double, 3> SIZE_FRACTIONS = { 0.33, 0.66, 1.0 };
constexpr std::array<double, 3> ENTRY_PRECISION = { 10.0, 32.0, 48.0 };

double logistic(double x)
{
    return 1.0 / (1.0 + std::exp(-x));
}
double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

BotAction fold_or_check(const Legal& legal)
{
    return { legal.check ? Action::Check : Action::Fold, 0 };
}

BotAction raise_to(Chips amount)
{
    return { Action::Raise, amount };
}

// The opponent must only ever answer with something the table accepts; any answer that is not
// in the legal set becomes a check, else a fold.
BotAction legalise(BotAction action, const Legal& legal)
{
    switch (action.action) {
    case Action::Raise:
        if (legal.raise && action.amount >= std::min(legal.min_raise_to, legal.max_raise_to)
            && action.amount <= legal.max_raise_to)
            return action;
        break;
    case Action::Call:
        if (legal.call)
            return action;
        break;
    case Action::Check:
        if (legal.check)
            return action;
        break;
    case Action::Fold:
        if (legal.fold || !legal.check)
            return action;
        break;
    }
    if (legal.check)
        return { Action::Check, 0 };
    if (legal.fold)
        return { Action::Fold, 0 };
    return { Action::Call, 0 };
}

std::vector<int> opponents_of(const View& view)
{
    std::vector<int> out;
    for (const Seat& seat : view.seats)
        if (seat.id != view.actor && seat.in_hand && !seat.folded)
            out.push_back(seat.id);
    return out;
}

bool in_position(const View& view)
{
    const int n = static_cast<int>(view.seats.size());
    if (n == 0 || view.button < 0 || view.button >= n)
        return false;
    for (int k = 0; k < n; ++k) {
        const Seat& seat = view.seats[static_cast<std::size_t>((view.button - k + n) % n)];
        if (seat.in_hand && !seat.folded && seat.stack > 0)
            return seat.id == view.actor;
    }
    return false;
}

} // namespace

void to_json(Json& out, const BotAction& action)
{
    out = Json::object();
    out["action"] = std::string(action_name(action.action));
    if (action.action == Action::Raise)
        out["amount"] = action.amount;
}

LocalBot::LocalBot(std::int64_t seed, int style_index, int level)
    : difficulty(std::clamp(level, 0, 2))
    , style(std::clamp(style_index, 0, 2))
    , rng(seed < 0 ? Rng::from_entropy() : Rng(static_cast<std::uint64_t>(seed)))
{
}

std::string LocalBot::style_name() const
{
    return Profiles::label(Profile { std::clamp(difficulty, 0, 2), std::clamp(style, 0, 2) });
}

void LocalBot::label_seat(Table& table, int seat) const
{
    table.set_seat_style(seat, style_name());
    table.set_seat_level(seat, std::clamp(difficulty, 0, 2));
}

double LocalBot::style_shift() const
{
    return BET_SHIFT[static_cast<std::size_t>(style)];
}
double LocalBot::preflop_shift() const
{
    return PREFLOP_SHIFT[static_cast<std::size_t>(style)];
}
double LocalBot::size_factor() const
{
    return SIZE_FACTOR[static_cast<std::size_t>(style)];
}

bool LocalBot::_chance(double edge, double precision)
{
    return rng.uniform() < logistic(edge * precision);
}

std::optional<BotAction> LocalBot::choose(const View& view)
{
    if (view.legal.empty() || view.actor < 0
        || static_cast<std::size_t>(view.actor) >= view.seats.size()
        || view.seats[static_cast<std::size_t>(view.actor)].hole.size() != 2)
        return std::nullopt;
    difficulty = std::clamp(difficulty, 0, 2);
    style = std::clamp(style, 0, 2);
    const BotAction action = view.board.empty() ? preflop(view) : postflop(view);
    return legalise(action, view.legal);
}

double LocalBot::_private_draw(std::span<const Card> hole, std::span<const Card> board)
{
    if (board.size() >= 5)
        return 0.0;
    double draw = 0.0;
    for (int suit = 0; suit < 4; ++suit) {
        int total = 0;
        int own = 0;
        for (Card c : hole)
            if (suit_of(c) == suit) {
                ++total;
                ++own;
            }
        for (Card c : board)
            if (suit_of(c) == suit)
                ++total;
        if (total == 4 && own > 0)
            draw += 0.2;
    }
    // Ranks 1..14, an ace also counting as 1 in whichever list holds it.
    unsigned board_ranks = 0;
    for (Card c : board) {
        const int r = rank_of(c) + 2;
        board_ranks |= 1u << r;
        if (r == 14)
            board_ranks |= 1u << 1;
    }
    unsigned hole_only = 0;
    for (Card c : hole) {
        const int r = rank_of(c) + 2;
        if ((board_ranks & (1u << r)) == 0) {
            hole_only |= 1u << r;
            if (r == 14)
                hole_only |= 1u << 1;
        }
    }
    const unsigned present = board_ranks | hole_only;
    unsigned missing = 0;
    for (int top = 5; top <= 14; ++top) {
        const unsigned window = 0x1Fu << (top - 4);
        if (std::popcount(window & ~present) == 1 && (window & hole_only) != 0)
            missing |= window & ~present;
    }
    return draw + std::min(0.16, 0.08 * std::popcount(missing));
}

double LocalBot::_equity(const View& view, double* effective_out)
{
    const Seat& own = view.seats[static_cast<std::size_t>(view.actor)];
    const std::vector<int> opponents = opponents_of(view);
    const int count = SAMPLE_COUNTS[static_cast<std::size_t>(difficulty)];
    const bool weighted = difficulty >= 1;
    const bool keep = difficulty == 2;
    samples.clear();
    if (opponents.empty()) {
        if (effective_out != nullptr)
            *effective_out = count;
        return 1.0;
    }
    bool used[DECK_SIZE] = {};
    for (Card c : own.hole)
        used[c] = true;
    for (Card c : view.board)
        used[c] = true;
    std::vector<Card> unseen;
    for (Card c = 0; c < DECK_SIZE; ++c)
        if (!used[c])
            unseen.push_back(c);

    struct Opponent {
        std::vector<PublicAction> actions;
        bool late = false;
        double depth = 0.0;
    };
    const std::vector<PublicAction> all = public_actions(view);
    const double bb = static_cast<double>(std::max<Chips>(1, view.big_blind));
    std::vector<Opponent> info;
    for (int id : opponents) {
        const Seat& seat = view.seats[static_cast<std::size_t>(id)];
        Opponent o;
        for (const PublicAction& a : all)
            if (a.seat == id)
                o.actions.push_back(a);
        o.late = Ranges::late_position(Ranges::position(view, id));
        o.depth
            = static_cast<double>(std::min(seat.stack + seat.total_bet, own.stack + own.total_bet))
            / bb;
        info.push_back(std::move(o));
    }

    const int missing = 5 - static_cast<int>(view.board.size());
    const int n_opp = static_cast<int>(opponents.size());
    const int k = std::min(static_cast<int>(unseen.size()), missing + 2 * n_opp);
    const int last = static_cast<int>(unseen.size()) - 1;
    const fast_rank::Hand board_hand = fast_rank::Hand {}.add(view.board);
    std::vector<Card> deck;
    std::vector<int> strengths(static_cast<std::size_t>(n_opp));
    double sum_w = 0.0;
    double sum_w2 = 0.0;
    double sum_ws = 0.0;
    double sum_s = 0.0;
    if (keep)
        samples.reserve(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s) {
        deck = unseen;
        for (int i = 0; i < k; ++i)
            std::swap(deck[static_cast<std::size_t>(i)],
                deck[static_cast<std::size_t>(rng.integer(i, last))]);
        fast_rank::Hand full = board_hand;
        for (int i = 0; i < missing; ++i)
            full = full.add(deck[static_cast<std::size_t>(i)]);
        const int own_strength = fast_rank::strength(full.add(own.hole[0]).add(own.hole[1]));
        int best = own_strength;
        double weight = 1.0;
        BotSample sample;
        for (int o = 0; o < n_opp; ++o) {
            const Card a = deck[static_cast<std::size_t>(missing + 2 * o)];
            const Card b = deck[static_cast<std::size_t>(missing + 2 * o + 1)];
            const int strength = fast_rank::strength(full.add(a).add(b));
            strengths[static_cast<std::size_t>(o)] = strength;
            best = std::max(best, strength);
            const Holding hole { a, b };
            if (weighted) {
                std::array<std::optional<HandFeatures>, 6> cache;
                for (const PublicAction& action : info[static_cast<std::size_t>(o)].actions) {
                    auto& f = cache[std::min<std::size_t>(action.board.size(), 5)];
                    if (!f)
                        f = Ranges::features(hole, action.board);
                    weight *= Ranges::likelihood(*f, action, info[static_cast<std::size_t>(o)].late,
                        info[static_cast<std::size_t>(o)].depth);
                }
            }
            if (keep)
                sample.features.push_back(Ranges::features(hole, view.board));
        }
        int tied = 0;
        if (own_strength == best) {
            tied = 1;
            for (int strength : strengths)
                if (strength == best)
                    ++tied;
        }
        const double share = tied > 0 ? 1.0 / tied : 0.0;
        sum_w += weight;
        sum_w2 += weight * weight;
        sum_ws += weight * share;
        sum_s += share;
        if (keep) {
            sample.own_strength = own_strength;
            sample.strengths = strengths;
            sample.weight = weight;
            samples.push_back(std::move(sample));
        }
    }
    const double effective = sum_w * sum_w / std::max(sum_w2, 1e-30);
    const double trust = std::clamp(effective / 24.0, 0.0, 1.0);
    if (effective_out != nullptr)
        *effective_out = effective;
    if (keep)
        for (BotSample& sample : samples)
            sample.weight = lerp(1.0 / count, sample.weight / sum_w, trust);
    return lerp(sum_s / count, sum_ws / sum_w, trust);
}

Chips LocalBot::_compare_sizes(const View& view, double equity, double realization)
{
    const Seat& own = view.seats[static_cast<std::size_t>(view.actor)];
    const std::vector<int> opponents = opponents_of(view);
    const int n_opp = static_cast<int>(opponents.size());
    const double pot = static_cast<double>(view.pot);
    const double call = static_cast<double>(view.legal.call_amount);
    const double bb = static_cast<double>(view.big_blind);
    const double factor = size_factor();
    const double draw = _private_draw(own.hole, view.board);
    const double baseline = std::max(0.0, equity * realization * (pot + call) - call);
    double best_ev = baseline + std::max(0.2 * bb, 0.025 * pot);
    Chips best = 0;
    std::vector<double> tied;
    for (double fraction : SIZE_FRACTIONS) {
        const Chips target = raise_sizing::from_pot(fraction, view);
        if (target <= 0)
            continue;
        bool covered = true;
        for (int id : opponents) {
            const Seat& seat = view.seats[static_cast<std::size_t>(id)];
            if (seat.stack + seat.street_bet < target)
                covered = false;
        }
        if (!covered)
            continue;
        const double cost = static_cast<double>(target - own.street_bet);
        double sum_w = 0.0;
        double sum_ev = 0.0;
        for (const BotSample& sample : samples) {
            double all_fold = 1.0;
            double extra = 0.0;
            double no_better = 1.0;
            tied.assign(1, 1.0);
            for (int o = 0; o < n_opp && o < static_cast<int>(sample.strengths.size()); ++o) {
                const Seat& seat = view.seats[static_cast<std::size_t>(opponents[o])];
                const double due = static_cast<double>(target - seat.street_bet);
                const double price = due / std::max(1.0, pot + cost + due);
                const HandFeatures& f = sample.features[static_cast<std::size_t>(o)];
                const double p = std::clamp(
                    logistic(11.0 * (f.strength + 0.65 * f.draw - 0.23 - price)), 0.06, 0.98);
                all_fold *= 1.0 - p;
                extra += p * due;
                const int strength = sample.strengths[static_cast<std::size_t>(o)];
                if (strength > sample.own_strength) {
                    no_better *= 1.0 - p;
                } else if (strength == sample.own_strength) {
                    tied.push_back(0.0);
                    for (std::size_t t = tied.size() - 1; t > 0; --t)
                        tied[t] = tied[t] * (1.0 - p) + tied[t - 1] * p;
                    tied[0] *= 1.0 - p;
                }
            }
            double share = 0.0;
            for (std::size_t t = 0; t < tied.size(); ++t)
                share += tied[t] / static_cast<double>(t + 1);
            const double called_share = std::max(0.0, no_better * share - all_fold);
            const double ev = all_fold * pot
                + called_share * realization
                    * (pot + cost + extra / std::max(0.001, 1.0 - all_fold))
                - (1.0 - all_fold) * cost;
            sum_w += sample.weight;
            sum_ev += sample.weight * ev;
        }
        double size_ev
            = sum_ev / std::max(sum_w, 1e-30) - cost * (0.06 + 0.02 * std::max(0, n_opp - 1));
        if (equity < 0.6) {
            size_ev = baseline + (size_ev - baseline) * factor;
            if (n_opp >= 3)
                size_ev -= 0.1 * pot;
            if (draw < 0.1 && view.board.size() < 5)
                size_ev -= 0.06 * pot;
        }
        if (size_ev > best_ev) {
            best_ev = size_ev;
            best = target;
        }
    }
    // A strong hand bets or raises whenever a size is worth more than checking or calling: the
    // field prices its calls on equity, so holding back a strong hand only gives up value. The
    // draw is kept so that every decision spends the same randomness.
    double frequency = 1.0;
    const double opp = std::max(1, n_opp);
    if (equity < 0.62 + 0.025 * std::max(0, n_opp - 1)) {
        if (draw > 0.1 && view.board.size() < 5)
            frequency = 0.3 * factor / std::sqrt(opp);
        else if (view.legal.call_amount == 0)
            frequency = 0.08 * factor / std::sqrt(opp);
        else
            frequency = 0.02 * factor / opp;
    }
    if (best > 0 && rng.uniform() < frequency)
        return best;
    return 0;
}

BotAction LocalBot::postflop(const View& view)
{
    const Legal& legal = view.legal;
    const Seat& own = view.seats[static_cast<std::size_t>(view.actor)];
    const std::vector<int> opponents = opponents_of(view);
    const int n_opp = static_cast<int>(opponents.size());
    double equity = _equity(view);
    const double strength = Ranges::features(own.hole, view.board).strength;
    const double draw = _private_draw(own.hole, view.board);
    const Chips cap = own.total_bet + legal.call_amount;
    Chips eligible = legal.call_amount;
    for (const Seat& seat : view.seats)
        eligible += std::min(cap, seat.total_bet);
    const double price = static_cast<double>(legal.call_amount)
        / static_cast<double>(std::max<Chips>(1, eligible));
    const bool river = view.board.size() >= 5;
    const double realization
        = river ? 1.0 : (in_position(view) ? 0.94 : 0.84) - 0.035 * std::max(0, n_opp - 1);

    if (difficulty == 0) {
        equity = std::clamp(equity + rng.uniform(-0.13, 0.13) + 0.06, 0.0, 1.0);
        const double bet_chance = 0.12 + style_shift() + 1.3 * std::max(0.0, strength - 0.5);
        if (legal.raise && rng.uniform() < bet_chance)
            return raise_to(raise_sizing::from_pot(rng.uniform() < 0.8 ? 0.5 : 1.0, view));
        if (legal.check)
            return { Action::Check, 0 };
        return _chance(equity - price + 0.035, 9.0) ? BotAction { Action::Call, 0 }
                                                    : BotAction { Action::Fold, 0 };
    }

    const double edge = equity * realization - price;
    bool heuristic = legal.raise;
    if (difficulty == 2 && legal.raise) {
        bool comparable = true;
        for (int id : opponents) {
            const Seat& seat = view.seats[static_cast<std::size_t>(id)];
            if (seat.stack <= 0
                || seat.stack + seat.street_bet < own.street_bet + legal.call_amount)
                comparable = false;
        }
        if (comparable) {
            heuristic = false;
            if (const Chips target = _compare_sizes(view, equity, realization); target > 0)
                return raise_to(target);
        }
    }
    if (heuristic) {
        const bool value = equity > 0.61 + 0.035 * std::max(0, n_opp - 1);
        const bool bluff = draw > 0.12 && n_opp <= 2 && edge > -0.12;
        double chance = (value ? 0.73 : bluff ? 0.2 : 0.035) + style_shift();
        if (!value)
            chance *= std::pow(0.45, n_opp - 1);
        if (edge < -0.1 && !bluff)
            chance = 0.0;
        if (rng.uniform() < std::max(0.0, chance))
            return raise_to(raise_sizing::from_pot(value ? 0.75 : 0.5, view));
    }
    if (legal.check)
        return { Action::Check, 0 };
    const double margin = difficulty == 2 ? 0.015 : 0.0;
    const double precision = difficulty == 2 ? 65.0 : 36.0;
    return _chance(edge - margin, precision) ? BotAction { Action::Call, 0 }
                                             : BotAction { Action::Fold, 0 };
}

BotAction LocalBot::preflop(const View& view)
{
    const Legal& legal = view.legal;
    const Seat& own = view.seats[static_cast<std::size_t>(view.actor)];
    if (difficulty == 2) {
        if (const auto spot = Pushfold::lookup(view, view.actor, own.hole)) {
            if (rng.uniform() >= spot->frequency)
                return fold_or_check(legal);
            if (spot->facing || !legal.raise)
                return { Action::Call, 0 };
            return raise_to(legal.max_raise_to);
        }
        const Json strategy = Chart::strategy(view, view.actor, own.hole);
        if (strategy.is_object() && strategy.contains("frequencies")
            && strategy["frequencies"].is_array() && !strategy["frequencies"].empty()) {
            std::vector<ChartChoice> choices;
            for (const Json& entry : strategy["frequencies"]) {
                ChartChoice choice;
                choice.action = action_from_name(entry.value("action", std::string("fold")))
                                    .value_or(Action::Fold);
                choice.amount = entry.value("amount", Chips { 0 });
                choice.frequency = entry.value("frequency", 0.0);
                choice.ev = entry.value("ev", 0.0);
                choices.push_back(choice);
            }
            return _from_chart(view, choices);
        }
    }
    return heuristic_preflop(view);
}

BotAction LocalBot::heuristic_preflop(const View& view)
{
    const Legal& legal = view.legal;
    const Seat& own = view.seats[static_cast<std::size_t>(view.actor)];
    const double bb = static_cast<double>(std::max<Chips>(1, view.big_blind));
    const double strength = Ranges::preflop_strength(own.hole);
    const std::string position = Ranges::position(view, view.actor);
    int active = 0;
    for (const Seat& seat : view.seats)
        if (seat.in_hand && !seat.folded)
            ++active;
    const bool opening = view.current_bet <= view.big_blind;
    int raises = 0;
    int limpers = 0;
    for (const Event& event : view.events) {
        if (event.kind != EventKind::Action)
            continue;
        if (event.action == Action::Raise)
            ++raises;
        else if (event.action == Action::Call && raises == 0)
            ++limpers;
    }

    double threshold = 0.64;
    if (position == "BTN" || position == "BTN/SB")
        threshold = active == 2 ? (difficulty == 2 ? 0.32 : 0.41) : 0.5;
    else if (position == "CO" || position == "SB")
        threshold = 0.56;
    else if (position == "HJ")
        threshold = 0.59;
    else if (position == "BB")
        threshold = 0.51;
    if (difficulty == 0)
        threshold = 0.36;
    if (!opening)
        threshold += 0.1 + 0.055 * std::max(0, raises - 1);
    const double cost_bb = static_cast<double>(legal.call_amount) / bb;
    if (cost_bb > 5.0)
        threshold += std::min(0.22, 0.1 * std::log(cost_bb / 5.0));
    const double price = static_cast<double>(legal.call_amount)
        / static_cast<double>(std::max<Chips>(1, view.pot + legal.call_amount));
    if (difficulty >= 1 && price < 0.18)
        threshold -= 0.04;
    if (difficulty == 2 && opening && static_cast<double>(own.stack + own.street_bet) / bb < 25.0)
        threshold -= 0.035;

    const bool enter = _chance(strength - threshold + 0.35 * preflop_shift(),
        ENTRY_PRECISION[static_cast<std::size_t>(difficulty)]);
    const bool premium = raises <= 1 ? strength >= 0.87 : strength >= 0.94;
    double chance = opening ? 0.85 : premium ? 0.88 : 0.08;
    if (difficulty == 0)
        chance = premium ? 0.6 : 0.25;
    const bool suited_ace = suit_of(own.hole[0]) == suit_of(own.hole[1])
        && (rank_of(own.hole[0]) == 12 || rank_of(own.hole[1]) == 12);
    if (difficulty == 2 && suited_ace && raises == 1 && active <= 3)
        chance += 0.1;
    chance = std::clamp(chance + 2.0 * preflop_shift(), 0.02, 0.98);

    if (legal.raise && (enter || premium) && rng.uniform() < chance) {
        if (opening)
            return raise_to(raise_sizing::from_bb(
                (difficulty == 0 ? 3.0 : 2.5) + limpers, view.big_blind, legal));
        const double multiple = in_position(view) ? 3.0 : 3.5;
        return raise_to(raise_sizing::clamp_target(
            std::llround(static_cast<double>(view.current_bet) * multiple), legal));
    }
    if (legal.check)
        return { Action::Check, 0 };
    if (enter || premium)
        return { Action::Call, 0 };
    return { Action::Fold, 0 };
}

std::vector<double> LocalBot::_chart_weights(
    const View& view, const std::vector<ChartChoice>& choices)
{
    std::vector<double> weights;
    double best = -1e300;
    for (const ChartChoice& choice : choices) {
        weights.push_back(choice.frequency);
        best = std::max(best, choice.ev);
    }
    if (style != 2)
        return weights;
    const double bb = static_cast<double>(view.big_blind);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].action != Action::Raise || choices[i].ev < best - 0.25 * bb)
            continue;
        const double rest = 1.0 - weights[i];
        const double lift = 0.4 * rest;
        if (rest > 0.0)
            for (std::size_t j = 0; j < weights.size(); ++j)
                if (j != i)
                    weights[j] *= (rest - lift) / rest;
        weights[i] += lift;
    }
    return weights;
}

BotAction LocalBot::_from_chart(
    const View& view, const std::vector<ChartChoice>& choices, std::vector<double>* out)
{
    const std::vector<double> weights = _chart_weights(view, choices);
    if (out != nullptr)
        *out = weights;
    if (style == 1)
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (choices[i].action == Action::Raise && weights[i] > 0.0 && view.legal.call
                && rng.uniform() < 0.3 * weights[i])
                return { Action::Call, 0 };
    double r = rng.uniform();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        r -= weights[i];
        if (r < 0.0)
            return choices[i].action == Action::Raise ? raise_to(choices[i].amount)
                                                      : BotAction { choices[i].action, 0 };
    }
    return fold_or_check(view.legal);
}

} // namespace tallowick
