#include "coach/river_cfr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "cards/fast_rank.h"

namespace tallowick {

std::string heads_up_support(
    const PublicState& state, std::size_t board_size, const SupportTexts& texts, int& opponent)
{
    opponent = -1;
    if (state.board.size() != board_size)
        return std::string(texts.board);
    const PublicSeat* hero = nullptr;
    const PublicSeat* villain = nullptr;
    int live = 0;
    for (const PublicSeat& seat : state.seats) {
        if (!seat.in_hand || seat.folded)
            continue;
        ++live;
        if (seat.id == 0)
            hero = &seat;
        else
            villain = &seat;
    }
    if (live != 2 || hero == nullptr || villain == nullptr)
        return std::string(texts.players);
    const Chips due = std::max<Chips>(0, villain->street_bet - hero->street_bet);
    if (due != state.legal.call_amount || due > hero->stack
        || villain->total_bet - hero->total_bet != due)
        return "存在短码跟注或之前的贡献差：当前不求解边池或不同权益资格。";
    for (const PublicSeat& seat : state.seats)
        if (seat.id != hero->id && seat.id != villain->id && seat.total_bet > hero->total_bet)
            return "有其他座位的超额贡献：当前不求解这类边池。";
    if (state.legal.empty() || hero->stack <= 0
        || (due == 0 && (villain->stack <= 0 || !state.legal.raise)))
        return std::string(texts.fallback);
    opponent = villain->id;
    return {};
}

Chips round_chips(double value)
{
    if (!std::isfinite(value))
        return 0;
    return std::llround(std::clamp(value, -1e15, 1e15));
}

namespace {

const PublicSeat& seat_of(const PublicState& state, int id)
{
    for (const PublicSeat& seat : state.seats)
        if (seat.id == id)
            return seat;
    return state.seats.front();
}

int sign(int x)
{
    return (x > 0) - (x < 0);
}

// Regret matching over one row: positive parts normalised, uniform when none is positive.
void match(const double* row, int n, double* out)
{
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += std::max(0.0, row[k]);
    for (int k = 0; k < n; ++k)
        out[k] = sum > 1e-18 ? std::max(0.0, row[k]) / sum : 1.0 / n;
}

constexpr int MAX_ACTIONS = 8;

} // namespace

RiverCfr::RiverCfr(const PublicState& state, int iteration_count, int detail)
    : state_(state)
    , target_(iteration_count)
    , precision_(std::clamp(detail, 0, 1))
{
    buckets_ = precision_ == 1 ? 12 : 8;
    samples_per_player_ = precision_ == 1 ? 96 : 64;
    aggression_limit_ = precision_ == 1 ? 3 : 2;
    int opponent = -1;
    std::string refusal = heads_up_support(state_, 5,
        { "尚未到河牌：当前提供范围权益与价格分析，未求解后续街。",
            "仍有多名玩家：本求解器只覆盖剩两人的河牌，不将双人频率套用到多人。", DEFAULT_REASON },
        opponent);
    if (!refusal.empty()) {
        unsupported(std::move(refusal));
        return;
    }
    ids_[1] = opponent;
    const PublicSeat& hero = seat_of(state_, 0);
    const PublicSeat& villain = seat_of(state_, opponent);
    const Chips due = std::max<Chips>(0, villain.street_bet - hero.street_bet);
    initial_bets_[0] = hero.street_bet;
    initial_bets_[1] = villain.street_bet;
    caps_[0] = hero.street_bet + hero.stack;
    caps_[1] = villain.street_bet + villain.stack;
    initial_increment_ = std::max(state_.big_blind, state_.legal.min_raise_to - state_.current_bet);
    for (const PublicAction& action : state_.actions) {
        if (action.board.size() != 5)
            continue;
        if (action.action == Action::Raise)
            ++prior_raises_;
        if (action.seat == opponent && action.action == Action::Check)
            checked_to_hero_ = true;
    }
    if (due > 0)
        prior_raises_ = std::max(prior_raises_, 1);
    checked_to_hero_ = checked_to_hero_ && due == 0;
    half_pot_ = static_cast<double>(state_.pot) / 2.0;
    supported_ = true;
    reason_
        = fmt::format("{} 档牌力、每方 {} 个范围样本；三分之一/半池/满池/有效全押，最小/半池/底池/"
                      "有效全押再加注。每条分支最多 {} 次进攻（含已发生的下注与加注）；档内阻断"
                      "差异被合并。",
            buckets_, samples_per_player_, aggression_limit_);
}

void RiverCfr::unsupported(std::string reason)
{
    supported_ = false;
    ready_ = false;
    reason_ = std::move(reason);
}

void RiverCfr::set_ranges(RangePair ranges)
{
    if (!needs_ranges())
        return;
    const std::size_t n = ranges.combos.size();
    ranges.hero.resize(n, 0.0);
    ranges.villain.resize(n, 0.0);
    ranges_ = std::move(ranges);
    ranked_.reserve(n);
    have_ranges_ = true;
}

void RiverCfr::step(int batch)
{
    if (!supported_ || !have_ranges_)
        return;
    if (!ready_) {
        if (rank_cursor_ < ranges_.combos.size()) {
            int hand[7];
            std::copy(state_.board.begin(), state_.board.end(), hand + 2);
            const std::size_t end = std::min(ranges_.combos.size(), rank_cursor_ + 24);
            for (; rank_cursor_ < end; ++rank_cursor_) {
                hand[0] = ranges_.combos[rank_cursor_].first;
                hand[1] = ranges_.combos[rank_cursor_].second;
                ranked_.emplace_back(fast_rank::score(hand, 7), static_cast<int>(rank_cursor_));
            }
            return;
        }
        prepare_tables();
        return;
    }
    const int cells = buckets_ * buckets_;
    for (int repeat = 0; repeat < 8 * std::max(1, batch) && iterations_ < target_; ++repeat) {
        if (cursor_ == 0)
            refresh_strategy();
        const int a = cursor_ / buckets_;
        const int b = cursor_ % buckets_;
        const double chance = joint_[static_cast<std::size_t>(cursor_)];
        if (chance > 0.0)
            walk(0, a, b, 1.0, 1.0, chance);
        if (++cursor_ == cells) {
            cursor_ = 0;
            ++iterations_;
        }
    }
}

int RiverCfr::bucket_of(int score) const
{
    for (std::size_t i = 0; i < cutoffs_.size(); ++i)
        if (score <= cutoffs_[i])
            return static_cast<int>(i);
    return buckets_ - 1;
}

void RiverCfr::prepare_tables()
{
    const std::size_t n = ranked_.size();
    if (n == 0) {
        unsupported("抽象范围没有有效的不冲突组合，无法求解。");
        return;
    }
    // Ties keep the model's combo order, so equal inputs always sample the same holdings.
    std::stable_sort(ranked_.begin(), ranked_.end(),
        [](const auto& x, const auto& y) { return x.first < y.first; });
    cutoffs_.clear();
    for (int i = 1; i < buckets_; ++i)
        cutoffs_.push_back(
            ranked_[std::min(n - 1,
                        n * static_cast<std::size_t>(i) / static_cast<std::size_t>(buckets_))]
                .first);

    // Each player's holdings at the mid-points of equal-probability strata, weakest first.
    const auto stratify = [&](const std::vector<double>& weights) {
        double total = 0.0;
        for (double w : weights)
            total += std::max(0.0, w);
        std::vector<Sample> out;
        if (total <= 0.0)
            return out;
        const int s = samples_per_player_;
        double accumulated = 0.0;
        for (const auto& [score, index] : ranked_) {
            accumulated += std::max(0.0, weights[static_cast<std::size_t>(index)]) / total;
            while (static_cast<int>(out.size()) < s
                && (static_cast<double>(out.size()) + 0.5) / s <= accumulated + 1e-10) {
                const auto& combo = ranges_.combos[static_cast<std::size_t>(index)];
                out.push_back({ { combo.first, combo.second }, score, bucket_of(score) });
            }
        }
        return out;
    };
    const std::vector<Sample> hero = stratify(ranges_.hero);
    const std::vector<Sample> villain = stratify(ranges_.villain);

    const std::size_t cells = static_cast<std::size_t>(buckets_ * buckets_);
    joint_.assign(cells, 0.0);
    outcome_.assign(cells, 0.0);
    double pairs = 0.0;
    for (const Sample& x : hero) {
        for (const Sample& y : villain) {
            if (x.cards[0] == y.cards[0] || x.cards[0] == y.cards[1] || x.cards[1] == y.cards[0]
                || x.cards[1] == y.cards[1])
                continue;
            const std::size_t cell = static_cast<std::size_t>(x.bucket * buckets_ + y.bucket);
            joint_[cell] += 1.0;
            outcome_[cell] += sign(x.score - y.score);
            pairs += 1.0;
        }
    }
    if (pairs == 0.0) {
        unsupported("抽象范围没有有效的不冲突组合，无法求解。");
        return;
    }
    for (std::size_t cell = 0; cell < cells; ++cell) {
        if (joint_[cell] > 0.0)
            outcome_[cell] /= joint_[cell];
        joint_[cell] /= pairs;
    }

    nodes_.clear();
    terminals_.clear();
    const Chips bets[2] = { initial_bets_[0], initial_bets_[1] };
    build(0, bets, initial_increment_, prior_raises_, checked_to_hero_);
    int offset = 0;
    for (Node& node : nodes_) {
        node.offset = offset;
        offset += buckets_ * static_cast<int>(node.actions.size());
    }
    regrets_.assign(static_cast<std::size_t>(offset), 0.0);
    averages_.assign(static_cast<std::size_t>(offset), 0.0);
    current_.assign(static_cast<std::size_t>(offset), 0.0);
    root_actions_.clear();
    for (std::size_t k = 0; k < nodes_[0].actions.size(); ++k) {
        const std::string& name = nodes_[0].actions[k];
        if (name.starts_with("raise_"))
            root_actions_.push_back({ "raise", std::stoll(name.substr(6)) });
        else
            root_actions_.push_back({ name, 0 });
    }
    ready_ = true;
}

int RiverCfr::add_terminal(double m, double c)
{
    terminals_.push_back({ m, c });
    return -static_cast<int>(terminals_.size());
}

int RiverCfr::build(
    int player, const Chips (&bets)[2], Chips increment, int aggression, bool checked)
{
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    nodes_[static_cast<std::size_t>(index)].player = player;
    nodes_[static_cast<std::size_t>(index)].bets[0] = bets[0];
    nodes_[static_cast<std::size_t>(index)].bets[1] = bets[1];
    const int other = 1 - player;
    std::vector<std::string> actions;
    std::vector<int> children;
    const auto showdown = [&](const Chips(&final_bets)[2]) {
        const double f0 = static_cast<double>(final_bets[0] - initial_bets_[0]);
        const double f1 = static_cast<double>(final_bets[1] - initial_bets_[1]);
        return add_terminal(half_pot_ + (f0 + f1) / 2.0, (f1 - f0) / 2.0);
    };
    const Chips due = bets[other] - bets[player];
    if (due > 0) {
        actions.emplace_back("fold");
        const double f0 = static_cast<double>(bets[0] - initial_bets_[0]);
        const double f1 = static_cast<double>(bets[1] - initial_bets_[1]);
        children.push_back(
            player == 0 ? add_terminal(0.0, -half_pot_ - f0) : add_terminal(0.0, half_pot_ + f1));
        actions.emplace_back("call");
        Chips called[2] = { bets[0], bets[1] };
        called[player] += due;
        children.push_back(showdown(called));
    } else {
        actions.emplace_back("check");
        children.push_back(
            checked ? showdown(bets) : build(other, bets, increment, aggression, true));
    }
    const Chips cap = std::min(caps_[0], caps_[1]);
    const Chips current = std::max(bets[0], bets[1]);
    const bool may_raise
        = aggression < aggression_limit_ && cap > current && (index != 0 || state_.legal.raise);
    if (may_raise) {
        const Chips minimum = current + increment;
        const double pot_now = static_cast<double>(
            state_.pot + (bets[0] - initial_bets_[0]) + (bets[1] - initial_bets_[1]));
        const double owed = static_cast<double>(due);
        std::vector<Chips> candidates;
        if (due > 0)
            candidates = { minimum, current + round_chips((pot_now + owed) * 0.5),
                current + round_chips(pot_now + owed), cap };
        else
            candidates = { bets[player] + round_chips(pot_now / 3.0),
                bets[player] + round_chips(pot_now * 0.5), bets[player] + round_chips(pot_now),
                cap };
        std::vector<Chips> sizes;
        for (Chips candidate : candidates) {
            const Chips size = std::min(cap, std::max(minimum, candidate));
            if (size < minimum && size != caps_[player])
                continue;
            if (std::find(sizes.begin(), sizes.end(), size) != sizes.end())
                continue;
            sizes.push_back(size);
            Chips raised[2] = { bets[0], bets[1] };
            raised[player] = size;
            actions.push_back(fmt::format("raise_{}", size));
            children.push_back(
                build(other, raised, std::max(increment, size - current), aggression + 1, false));
        }
    }
    nodes_[static_cast<std::size_t>(index)].actions = std::move(actions);
    nodes_[static_cast<std::size_t>(index)].children = std::move(children);
    return index;
}

void RiverCfr::refresh_strategy()
{
    for (const Node& node : nodes_) {
        const int n = static_cast<int>(node.actions.size());
        for (int bucket = 0; bucket < buckets_; ++bucket) {
            const std::size_t at = static_cast<std::size_t>(node.offset + bucket * n);
            match(&regrets_[at], n, &current_[at]);
        }
    }
}

double RiverCfr::walk(int child, int a, int b, double reach0, double reach1, double chance)
{
    if (child < 0) {
        const Terminal& t = terminals_[static_cast<std::size_t>(-child - 1)];
        return t.m * outcome_[static_cast<std::size_t>(a * buckets_ + b)] + t.c;
    }
    const Node& node = nodes_[static_cast<std::size_t>(child)];
    const int n = static_cast<int>(node.actions.size());
    const int own = node.player == 0 ? a : b;
    const std::size_t at = static_cast<std::size_t>(node.offset + own * n);
    const double* strategy = &current_[at];
    double values[MAX_ACTIONS];
    double value = 0.0;
    for (int k = 0; k < n; ++k) {
        values[k] = node.player == 0 ? walk(node.children[static_cast<std::size_t>(k)], a, b,
                        reach0 * strategy[k], reach1, chance)
                                     : walk(node.children[static_cast<std::size_t>(k)], a, b,
                                         reach0, reach1 * strategy[k], chance);
        value += strategy[k] * values[k];
    }
    const double other_reach = node.player == 0 ? reach1 : reach0;
    const double own_reach = node.player == 0 ? reach0 : reach1;
    const double direction = node.player == 0 ? 1.0 : -1.0;
    for (int k = 0; k < n; ++k) {
        regrets_[at + static_cast<std::size_t>(k)]
            += chance * other_reach * (values[k] - value) * direction;
        averages_[at + static_cast<std::size_t>(k)] += chance * own_reach * strategy[k];
    }
    return value;
}

const double* RiverCfr::average_at(int node, int bucket, std::vector<double>& scratch) const
{
    const Node& n = nodes_[static_cast<std::size_t>(node)];
    const int count = static_cast<int>(n.actions.size());
    scratch.resize(static_cast<std::size_t>(count));
    match(&averages_[static_cast<std::size_t>(n.offset + bucket * count)], count, scratch.data());
    return scratch.data();
}

std::vector<std::vector<double>> RiverCfr::profile() const
{
    std::vector<std::vector<double>> out;
    std::vector<double> scratch;
    for (std::size_t node = 0; node < nodes_.size(); ++node) {
        for (int bucket = 0; bucket < buckets_; ++bucket) {
            const double* p = average_at(static_cast<int>(node), bucket, scratch);
            out.emplace_back(p, p + nodes_[node].actions.size());
        }
    }
    return out;
}

double RiverCfr::best_response(
    int child, int player, int own, const std::vector<double>& belief) const
{
    if (child < 0) {
        const Terminal& t = terminals_[static_cast<std::size_t>(-child - 1)];
        double value = 0.0;
        for (int x = 0; x < buckets_; ++x) {
            if (belief[static_cast<std::size_t>(x)] == 0.0)
                continue;
            const int cell = player == 0 ? own * buckets_ + x : x * buckets_ + own;
            const double pay = t.m * outcome_[static_cast<std::size_t>(cell)] + t.c;
            value += belief[static_cast<std::size_t>(x)] * (player == 0 ? pay : -pay);
        }
        return value;
    }
    const Node& node = nodes_[static_cast<std::size_t>(child)];
    const int n = static_cast<int>(node.actions.size());
    if (node.player == player) {
        double best = -std::numeric_limits<double>::infinity();
        for (int k = 0; k < n; ++k)
            best = std::max(best,
                best_response(node.children[static_cast<std::size_t>(k)], player, own, belief));
        return best;
    }
    double value = 0.0;
    std::vector<double> next(belief.size());
    std::vector<double> scratch;
    for (int k = 0; k < n; ++k) {
        bool any = false;
        for (int x = 0; x < buckets_; ++x) {
            const double p = average_at(child, x, scratch)[k];
            next[static_cast<std::size_t>(x)] = belief[static_cast<std::size_t>(x)] * p;
            any = any || next[static_cast<std::size_t>(x)] != 0.0;
        }
        if (any)
            value += best_response(node.children[static_cast<std::size_t>(k)], player, own, next);
    }
    return value;
}

double RiverCfr::exploitability() const
{
    if (!ready_)
        return 0.0;
    double total = 0.0;
    std::vector<double> belief(static_cast<std::size_t>(buckets_));
    for (int player = 0; player < 2; ++player) {
        for (int own = 0; own < buckets_; ++own) {
            for (int x = 0; x < buckets_; ++x)
                belief[static_cast<std::size_t>(x)] = player == 0
                    ? joint_[static_cast<std::size_t>(own * buckets_ + x)]
                    : joint_[static_cast<std::size_t>(x * buckets_ + own)];
            total += best_response(0, player, own, belief);
        }
    }
    return std::max(0.0, total / 2.0);
}

double RiverCfr::evaluate(int child, int a, const std::vector<double>& belief) const
{
    if (child < 0) {
        const Terminal& t = terminals_[static_cast<std::size_t>(-child - 1)];
        double value = 0.0;
        for (int b = 0; b < buckets_; ++b)
            value += belief[static_cast<std::size_t>(b)]
                * (t.m * outcome_[static_cast<std::size_t>(a * buckets_ + b)] + t.c);
        return value;
    }
    const Node& node = nodes_[static_cast<std::size_t>(child)];
    const int n = static_cast<int>(node.actions.size());
    std::vector<double> scratch;
    double value = 0.0;
    if (node.player == 0) {
        const std::vector<double> p(
            average_at(child, a, scratch), average_at(child, a, scratch) + n);
        for (int k = 0; k < n; ++k)
            if (p[static_cast<std::size_t>(k)] > 0.0)
                value += p[static_cast<std::size_t>(k)]
                    * evaluate(node.children[static_cast<std::size_t>(k)], a, belief);
        return value;
    }
    std::vector<double> next(belief.size());
    for (int k = 0; k < n; ++k) {
        for (int b = 0; b < buckets_; ++b)
            next[static_cast<std::size_t>(b)]
                = belief[static_cast<std::size_t>(b)] * average_at(child, b, scratch)[k];
        value += evaluate(node.children[static_cast<std::size_t>(k)], a, next);
    }
    return value;
}

double RiverCfr::game_value() const
{
    if (!ready_)
        return 0.0;
    double value = 0.0;
    std::vector<double> belief(static_cast<std::size_t>(buckets_));
    for (int a = 0; a < buckets_; ++a) {
        for (int b = 0; b < buckets_; ++b)
            belief[static_cast<std::size_t>(b)]
                = joint_[static_cast<std::size_t>(a * buckets_ + b)];
        value += evaluate(0, a, belief);
    }
    return value + half_pot_;
}

std::optional<Strategy> RiverCfr::result() const
{
    Strategy out;
    if (!supported_) {
        out.supported = false;
        out.reason = reason_;
        return out;
    }
    if (!ready_ || iterations_ == 0)
        return std::nullopt;
    if (state_.hole.size() != 2) {
        out.reason = "当前手牌所属档位未被范围采样覆盖，无法给出可靠频率。";
        return out;
    }
    int hand[7] = { state_.hole[0], state_.hole[1] };
    std::copy(state_.board.begin(), state_.board.end(), hand + 2);
    const int bucket = bucket_of(fast_rank::score(hand, 7));
    std::vector<double> belief(static_cast<std::size_t>(buckets_));
    double mass = 0.0;
    for (int b = 0; b < buckets_; ++b) {
        belief[static_cast<std::size_t>(b)]
            = joint_[static_cast<std::size_t>(bucket * buckets_ + b)];
        mass += belief[static_cast<std::size_t>(b)];
    }
    if (mass <= 0.0) {
        out.reason = "当前手牌所属档位未被范围采样覆盖，无法给出可靠频率。";
        return out;
    }
    std::vector<double> scratch;
    const double* root = average_at(0, bucket, scratch);
    const std::vector<double> frequencies(root, root + root_actions_.size());
    for (std::size_t k = 0; k < root_actions_.size(); ++k) {
        StrategyEntry entry;
        entry.action = root_actions_[k].action;
        entry.amount = root_actions_[k].amount;
        entry.frequency = frequencies[k];
        entry.ev = evaluate(nodes_[0].children[k], bucket, belief) / mass + half_pot_;
        out.frequencies.push_back(std::move(entry));
    }
    const double epsilon = exploitability();
    const double tolerance = static_cast<double>(state_.pot) * 0.01;
    out.supported = true;
    out.scope = "河牌抽象 CFR";
    out.reason = reason_;
    out.iterations = iterations_;
    out.exploitability = epsilon;
    out.converged = epsilon <= tolerance;
    out.tolerance = tolerance;
    out.bucket = bucket;
    out.range_samples = samples_per_player_;
    out.nodes = node_count();
    out.buckets = buckets_;
    out.precision = precision_;
    out.aggression_limit = aggression_limit_;
    out.version = std::string(VERSION);
    out.facing_bet = state_.legal.call_amount > 0;
    return out;
}

} // namespace tallowick
