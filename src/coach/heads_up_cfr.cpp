#include "coach/heads_up_cfr.h"

#include <algorithm>
#include <cmath>

#include "cards/fast_rank.h"
#include "coach/river_cfr.h"
#include "coach/turn_cfr.h"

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

void rank_combos(const std::vector<Card>& board, const RangePair& ranges, std::size_t from,
    std::size_t to, RankedCombos& out)
{
    Card hand[7];
    std::copy(board.begin(), board.end(), hand + 2);
    const int count = static_cast<int>(board.size()) + 2;
    for (std::size_t i = from; i < to; ++i) {
        hand[0] = ranges.combos[i].first;
        hand[1] = ranges.combos[i].second;
        out.emplace_back(fast_rank::score(hand, count), i);
    }
}

RankedCombos stratified(const RankedCombos& ranked, const std::vector<double>& weights, int count)
{
    double total = 0.0;
    for (double w : weights)
        total += std::max(0.0, w);
    RankedCombos out;
    if (total <= 0.0)
        return out;
    double accumulated = 0.0;
    for (const auto& entry : ranked) {
        accumulated += std::max(0.0, weights[entry.second]) / total;
        while (static_cast<int>(out.size()) < count
            && (static_cast<double>(out.size()) + 0.5) / count <= accumulated + 1e-10)
            out.push_back(entry);
    }
    return out;
}

namespace {

const PublicSeat& seat_of(const PublicState& state, int id)
{
    for (const PublicSeat& seat : state.seats)
        if (seat.id == id)
            return seat;
    return state.seats.front();
}

} // namespace

HeadsUpCfr::HeadsUpCfr(const PublicState& state, int iteration_count, int detail,
    std::size_t board_size, const SupportTexts& texts)
    : state_(state)
    , target_(iteration_count)
    , precision_(std::clamp(detail, 0, 1))
{
    aggression_limit_ = precision_ == 1 ? 3 : 2;
    int opponent = -1;
    std::string refusal = heads_up_support(state_, board_size, texts, opponent);
    if (!refusal.empty()) {
        unsupported(std::move(refusal));
        return;
    }
    ids_[1] = opponent;
    const PublicSeat& hero = seat_of(state_, 0);
    const PublicSeat& villain = seat_of(state_, opponent);
    const Chips due = std::max<Chips>(0, villain.street_bet - hero.street_bet);
    stacks_[0] = hero.stack;
    stacks_[1] = villain.stack;
    initial_bets_[0] = hero.street_bet;
    initial_bets_[1] = villain.street_bet;
    for (const PublicAction& action : state_.actions) {
        if (action.board.size() != board_size)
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
}

void HeadsUpCfr::unsupported(std::string reason)
{
    supported_ = false;
    ready_ = false;
    reason_ = std::move(reason);
}

void HeadsUpCfr::set_ranges(RangePair ranges)
{
    if (!needs_ranges())
        return;
    ranges.hero.resize(ranges.combos.size(), 0.0);
    ranges.villain.resize(ranges.combos.size(), 0.0);
    ranges_ = std::move(ranges);
    have_ranges_ = true;
}

void HeadsUpCfr::set_root_actions(const std::vector<std::string>& names)
{
    root_actions_.clear();
    for (const std::string& name : names) {
        if (name.starts_with("raise_"))
            root_actions_.push_back({ "raise", std::stoll(name.substr(6)) });
        else
            root_actions_.push_back({ name, 0 });
    }
}

void HeadsUpCfr::describe(Strategy& out, std::string_view scope, std::string_view version,
    double tolerance_share, int bucket, int range_samples, int nodes) const
{
    const double epsilon = exploitability();
    const double tolerance = static_cast<double>(state_.pot) * tolerance_share;
    out.supported = true;
    out.scope = std::string(scope);
    out.reason = reason_;
    out.iterations = iterations_;
    out.exploitability = epsilon;
    out.converged = epsilon <= tolerance;
    out.tolerance = tolerance;
    out.bucket = bucket;
    out.range_samples = range_samples;
    out.nodes = nodes;
    out.precision = precision_;
    out.aggression_limit = aggression_limit_;
    out.version = std::string(version);
    out.facing_bet = state_.legal.call_amount > 0;
}

std::unique_ptr<Solver> make_solver(const PublicState& state, int detail)
{
    if (state.board.size() == 4)
        return std::make_unique<TurnCfr>(state, detail == 1 ? 1200 : 600, detail);
    return std::make_unique<RiverCfr>(state, detail == 1 ? 2400 : 1200, detail);
}

} // namespace tallowick
