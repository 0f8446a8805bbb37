#include "coach/advisor.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "base/clock.h"
#include "cards/fast_rank.h"
#include "coach/river_cfr.h"
#include "coach/turn_cfr.h"
#include "records/opponent_profiles.h"
#include "strategy/preflop_chart.h"
#include "strategy/pushfold.h"
#include "table/raise_sizing.h"

namespace tallowick {

namespace {

constexpr int MAX_DRAW_TRIES = 64;
// The levels whose play the range model knows apart: the lowest opens loosely, the highest from
// the preflop chart.
constexpr int LOWEST_LEVEL = 0;
constexpr int HIGHEST_LEVEL = static_cast<int>(Profiles::LEVELS.size()) - 1;
constexpr std::int64_t ATTEMPTS_PER_SAMPLE = 500;

std::uint64_t text_hash(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char ch : text) {
        hash ^= ch;
        hash *= 1099511628211ULL;
    }
    return hash;
}

RangePair range_pair(const Ranges& ranges, int opponent)
{
    RangePair pair;
    pair.combos.reserve(ranges.combos().size());
    for (const Holding& h : ranges.combos())
        pair.combos.emplace_back(h[0], h[1]);
    pair.hero = ranges.weights(0);
    pair.villain = ranges.weights(opponent);
    return pair;
}

const char* street_word(const PublicState& state)
{
    return state.board.size() == 4 ? "转牌" : "河牌";
}

} // namespace

RangeState range_state(const PublicState& state)
{
    RangeState out;
    for (const PublicSeat& seat : state.seats)
        out.seats.push_back({ seat.id, seat.stack, seat.total_bet, seat.in_hand, seat.folded,
            seat.loose, seat.charted });
    out.board = state.board;
    out.big_blind = state.big_blind;
    out.button = state.button;
    out.actions = state.actions;
    return out;
}

PublicState Advisor::information(const View& view)
{
    PublicState state;
    for (const Seat& seat : view.seats) {
        PublicSeat s;
        s.id = seat.id;
        s.stack = seat.stack;
        s.street_bet = seat.street_bet;
        s.total_bet = seat.total_bet;
        s.in_hand = seat.in_hand;
        s.folded = seat.folded;
        s.loose = seat.level == LOWEST_LEVEL;
        s.charted = seat.level == HIGHEST_LEVEL;
        state.seats.push_back(s);
    }
    if (!view.seats.empty())
        state.hole = view.seats.front().hole;
    state.board = view.board;
    state.phase = view.phase;
    state.actor = view.actor;
    state.big_blind = view.big_blind;
    state.pot = view.pot;
    state.current_bet = view.current_bet;
    state.legal = view.legal;
    state.button = view.button < 0 ? 0 : view.button;
    state.actions = Ranges::public_actions(view);
    state.model = std::string(Ranges::VERSION);
    state.solver_version = fmt::format("{}+{}", RiverCfr::VERSION, TurnCfr::VERSION);
    return state;
}

std::string Advisor::cache_key(const View& view)
{
    return Json(information(view)).dump();
}

Advisor::Advisor(const View& view, int sample_count, bool with_solver, int detail)
    : view_(view)
    , state_(information(view))
    , precision_(std::clamp(detail, 0, 1))
    , solve_enabled_(with_solver)
    , target_(std::max(1, sample_count))
{
    if (state_.actor != 0 || state_.legal.empty() || state_.hole.size() != 2
        || state_.phase == Phase::Complete) {
        error_ = std::string(NOT_A_DECISION);
        return;
    }
    rng_.seed(text_hash(Json(state_).dump()));
    for (Card c = 0; c < DECK_SIZE; ++c)
        if (std::find(state_.hole.begin(), state_.hole.end(), c) == state_.hole.end()
            && std::find(state_.board.begin(), state_.board.end(), c) == state_.board.end())
            unseen_.push_back(c);
    for (const PublicSeat& seat : state_.seats)
        if (seat.id != 0 && seat.in_hand && !seat.folded)
            opponents_.push_back(seat.id);
    if (opponents_.empty()) {
        error_ = std::string(NO_OPPONENT);
        return;
    }
    range_state_ = range_state(state_);
    std::vector<Card> blockers = state_.hole;
    blockers.insert(blockers.end(), state_.board.begin(), state_.board.end());
    ranges_ = std::make_unique<Ranges>(range_state_, opponents_, blockers);
    cost_ = state_.legal.call_amount;

    // Tiers as if the user calls and nobody bets more. Folded chips count in the amounts, never
    // in eligibility; tiers the user cannot win are left out.
    std::vector<Chips> contributions;
    std::vector<bool> live;
    for (const PublicSeat& seat : state_.seats) {
        contributions.push_back(seat.total_bet + (seat.id == 0 ? cost_ : 0));
        live.push_back(seat.in_hand && !seat.folded);
    }
    for (PotTier& tier : pot_tiers(contributions, live)) {
        for (int& at : tier.eligible)
            at = state_.seats[static_cast<std::size_t>(at)].id;
        if (std::find(tier.eligible.begin(), tier.eligible.end(), 0) != tier.eligible.end()) {
            eligible_pot_ += tier.amount;
            tiers_.push_back(std::move(tier));
        }
    }
}

Advisor::~Advisor() = default;

void Advisor::continue_solving()
{
    solver_started_ms = clock::now_ms();
    solver_timed_out = false;
}

void Advisor::step(int batch)
{
    if (!error_.empty())
        return;
    if (!ranges_->ready()) {
        ranges_->prepare_step(std::max(12, batch));
        return;
    }
    if (samples_ < target_) {
        draw_samples(std::min(std::max(1, batch), target_ - samples_));
        return;
    }
    if (!solve_enabled_ || solver_timed_out)
        return;
    if (!has_solver()) {
        solver_ = make_solver(state_, precision_);
        solver_started_ms = clock::now_ms();
    }
    if (solver_budget_ms > 0 && clock::now_ms() - solver_started_ms >= solver_budget_ms) {
        solver_timed_out = true;
        return;
    }
    solver_step();
}

void Advisor::step_within(double budget_ms, int batch)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double elapsed = 0.0;
    double longest = 0.0;
    do {
        const auto before = Clock::now();
        step(batch);
        const auto after = Clock::now();
        longest
            = std::max(longest, std::chrono::duration<double, std::milli>(after - before).count());
        elapsed = std::chrono::duration<double, std::milli>(after - start).count();
    } while (!is_done() && elapsed + longest < budget_ms);
}

void Advisor::draw_samples(int count)
{
    const int missing = 5 - static_cast<int>(state_.board.size());
    std::vector<Card> pool;
    // Strengths, not scores: only their order and ties matter here.
    std::vector<int> strengths(opponents_.size());
    Card hand[7];
    std::copy(state_.board.begin(), state_.board.end(), hand + 2);
    const int board_size = static_cast<int>(state_.board.size());
    for (int n = 0; n < count; ++n) {
        std::vector<Holding> drawn;
        for (int tries = 0; tries < MAX_DRAW_TRIES && drawn.empty(); ++tries) {
            ++attempts_;
            drawn = ranges_->draw_joint(rng_);
        }
        if (drawn.empty()) {
            if (attempts_ > static_cast<std::int64_t>(target_) * ATTEMPTS_PER_SAMPLE)
                error_ = std::string(TOO_MANY_COLLISIONS);
            return;
        }
        pool.clear();
        for (Card c : unseen_) {
            bool used = false;
            for (const Holding& h : drawn)
                used = used || h[0] == c || h[1] == c;
            if (!used)
                pool.push_back(c);
        }
        for (int i = 0; i < missing; ++i) {
            const auto other = static_cast<std::size_t>(
                rng_.integer(i, static_cast<std::int64_t>(pool.size()) - 1));
            std::swap(pool[static_cast<std::size_t>(i)], pool[other]);
            hand[2 + board_size + i] = pool[static_cast<std::size_t>(i)];
        }
        hand[0] = state_.hole[0];
        hand[1] = state_.hole[1];
        const int mine = fast_rank::strength(hand, 7);
        int best = mine;
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            hand[0] = drawn[k][0];
            hand[1] = drawn[k][1];
            strengths[k] = fast_rank::strength(hand, 7);
            best = std::max(best, strengths[k]);
        }
        if (mine == best) {
            int tied = 1;
            for (int s : strengths)
                tied += s == best;
            equity_sum_ += 1.0 / tied;
            if (tied == 1)
                ++wins_;
            else
                ++ties_;
        }
        double returned = 0.0;
        for (const PotTier& tier : tiers_) {
            int top = -1;
            int share = 0;
            for (int id : tier.eligible) {
                int strength = mine;
                if (id != 0) {
                    const auto at = std::find(opponents_.begin(), opponents_.end(), id);
                    strength = strengths[static_cast<std::size_t>(at - opponents_.begin())];
                }
                if (strength > top) {
                    top = strength;
                    share = 1;
                } else if (strength == top) {
                    ++share;
                }
            }
            if (mine == top)
                returned += static_cast<double>(tier.amount) / share;
        }
        return_sum_ += returned;
        return_square_sum_ += returned * returned;
        ++samples_;
    }
}

void Advisor::solver_step()
{
    if (!solver_->needs_ranges()) {
        solver_->step();
        return;
    }
    // Both solvers model the user's range too, from the user's own public actions, so only
    // the board blocks holdings here.
    const int opponent = solver_->opponent();
    if (!solver_ranges_)
        solver_ranges_ = std::make_unique<Ranges>(
            range_state_, std::vector<int> { 0, opponent }, state_.board);
    if (!solver_ranges_->ready()) {
        solver_ranges_->prepare_step(12);
        return;
    }
    solver_->set_ranges(range_pair(*solver_ranges_, opponent));
    solver_ranges_.reset();
}

bool Advisor::is_done() const
{
    if (!error_.empty())
        return true;
    return samples_ >= target_
        && (!solve_enabled_ || solver_timed_out || (solver_ && solver_->finished()));
}

std::string Advisor::progress_text() const
{
    if (ranges_ && !ranges_->ready())
        return fmt::format(
            "正在更新对手范围 · {} / {} 组合", ranges_->cursor(), ranges_->combos().size());
    if (samples_ < target_)
        return fmt::format("正在估算范围权益 · {} / {}", samples_, target_);
    if (solver_ && solver_->ready())
        return fmt::format("正在求解{}抽象策略 · {} / {}", street_word(state_),
            solver_->iterations(), solver_->target());
    return fmt::format("正在准备{}策略的双方公开范围…", street_word(state_));
}

AnalysisResult Advisor::result() const
{
    AnalysisResult out;
    if (!error_.empty()) {
        out.error = error_;
        return out;
    }
    if (samples_ == 0)
        return out;
    Analysis a;
    const double n = static_cast<double>(samples_);
    const double mean = return_sum_ / n;
    const double variance = std::max(0.0, return_square_sum_ / n - mean * mean);
    a.equity = equity_sum_ / n;
    a.win = wins_ / n;
    a.tie = ties_ / n;
    a.cost = cost_;
    a.eligible_pot = eligible_pot_;
    a.pot_equity = eligible_pot_ > 0 ? mean / static_cast<double>(eligible_pot_) : 0.0;
    a.odds
        = eligible_pot_ > 0 ? static_cast<double>(cost_) / static_cast<double>(eligible_pot_) : 0.0;
    a.call_ev = mean - static_cast<double>(cost_);
    a.ev_error = 1.96 * std::sqrt(variance / n);
    a.samples = samples_;
    a.opponents = static_cast<int>(opponents_.size());

    // The rule-based suggestion from the price and the sampled figures.
    const Legal& legal = state_.legal;
    const double bb = static_cast<double>(state_.big_blind);
    a.action = legal.check ? "check" : "call";
    a.amount = 0;
    if (cost_ > 0 && a.call_ev < -std::max(a.ev_error, 0.15 * bb)) {
        a.action = "fold";
        a.reason = std::string(FOLD_REASON);
    } else if (cost_ > 0) {
        a.reason = std::string(std::abs(a.call_ev) <= a.ev_error ? CLOSE_CALL_REASON : CALL_REASON);
    } else {
        a.reason = std::string(CHECK_REASON);
    }
    const double strong = std::max(0.6, 1.0 / (a.opponents + 1) + 0.2);
    if (a.equity > strong && legal.raise && a.call_ev >= a.ev_error) {
        a.action = "raise";
        a.reason = std::string(VALUE_BET_REASON);
        a.amount = state_.phase == Phase::Preflop && state_.current_bet <= state_.big_blind
            ? raise_sizing::from_bb(3.0, state_.big_blind, legal)
            : raise_sizing::from_pot(0.5, view_);
    }

    // The strategy source: a starting-hand table when one applies, else the solver.
    std::optional<Strategy> strategy;
    if (has_solver()) {
        strategy = solver_->result();
    } else {
        Strategy none;
        none.reason = "此处使用范围权益与底池赔率教学，未运行均衡求解。";
        strategy = none;
    }
    bool from_table = false;
    Json table = Pushfold::strategy(view_, 0, state_.hole, &state_.actions);
    if (table.empty()) {
        table = Chart::strategy(view_, 0, state_.hole, &state_.actions);
        if (!table.empty())
            if (auto jam = Chart::jam_estimate(view_, 0, state_.hole, &state_.actions))
                table["spot"]["jam"] = *jam;
    }
    if (auto parsed = strategy_from_json(table)) {
        strategy = std::move(parsed);
        from_table = true;
    }
    if (!strategy) {
        Strategy preparing;
        preparing.preparing = solver_ && solver_->supported();
        preparing.precision = precision_;
        preparing.reason = "抽象树仍在准备中，尚无可用策略频率。";
        strategy = preparing;
    }
    if (solver_timed_out) {
        strategy->budget_limited = true;
        strategy->converged = false;
        strategy->reason
            = "已达本次计算时间预算；当前频率仅供观察，继续精细计算可追加预算。" + strategy->reason;
    }
    if (strategy->is_converged() && !strategy->frequencies.empty()) {
        const StrategyEntry* top = &strategy->frequencies.front();
        for (const StrategyEntry& entry : strategy->frequencies)
            if (entry.frequency > top->frequency)
                top = &entry;
        a.action = top->action;
        a.amount = top->amount;
        a.reason = from_table ? strategy->reason : std::string(SOLVED_REASON);
    }
    a.strategy = std::move(*strategy);
    a.ranges = Json::array();
    if (ranges_ && ranges_->ready())
        for (const RangeSummary& summary : ranges_->summaries())
            a.ranges.push_back(summary);
    a.model = std::string(Ranges::VERSION);
    a.acceptance = n / static_cast<double>(std::max<std::int64_t>(1, attempts_));
    a.equity_error = 0.98 / std::sqrt(n);
    out.analysis = std::move(a);
    return out;
}

} // namespace tallowick
