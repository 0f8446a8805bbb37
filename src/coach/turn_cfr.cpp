#include "coach/turn_cfr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "cards/evaluator.h"
#include "cards/fast_rank.h"

namespace tallowick {

namespace {

bool holds(const Card (&cards)[2], Card card)
{
    return cards[0] == card || cards[1] == card;
}

// One bit per five-rank straight window (the wheel first) that holds three or more of `ranks`.
int straight_windows_with_three(unsigned ranks)
{
    int windows = 0;
    for (int low = -1; low + 4 < RANK_COUNT; ++low) {
        int present = 0;
        for (int r = low; r <= low + 4; ++r)
            present += (ranks >> (r < 0 ? RANK_COUNT - 1 : r) & 1U) != 0;
        windows |= (present >= 3) << (low + 1);
    }
    return windows;
}

} // namespace

RiverClass river_class(std::span<const Card> board, Card river)
{
    unsigned ranks = 0;
    int suited = 0;
    bool pairs = false;
    for (Card card : board) {
        ranks |= 1U << rank_of(card);
        suited += suit_of(card) == suit_of(river);
        pairs = pairs || rank_of(card) == rank_of(river);
    }
    if (suited >= 2)
        return RiverClass::Flush;
    if (pairs)
        return RiverClass::Pair;
    const int before = straight_windows_with_three(ranks);
    const int after = straight_windows_with_three(ranks | 1U << rank_of(river));
    return (after & ~before) != 0 ? RiverClass::Straight : RiverClass::Blank;
}

std::vector<RiverPick> pick_rivers(
    std::span<const Card> board, std::span<const Card> known, int count)
{
    // Flush cards are grouped by suit, so a two-tone board deals a card of each suit; then come
    // the pairing, straight and blank cards.
    constexpr int GROUPS = SUIT_COUNT + 3;
    std::vector<Card> members[GROUPS];
    int unseen = 0;
    // Rank-major order, so equal strata of a group spread its rivers over the ranks.
    for (int rank = 0; rank < RANK_COUNT; ++rank) {
        for (int suit = 0; suit < SUIT_COUNT; ++suit) {
            const Card card = make_card(rank, suit);
            if (std::find(board.begin(), board.end(), card) != board.end()
                || std::find(known.begin(), known.end(), card) != known.end())
                continue;
            const RiverClass kind = river_class(board, card);
            members[kind == RiverClass::Flush ? suit : SUIT_COUNT + static_cast<int>(kind) - 1]
                .push_back(card);
            ++unseen;
        }
    }
    int taken[GROUPS] = {};
    int left = std::min(count, unseen);
    for (int g = 0; g < GROUPS && left > 0; ++g)
        if (!members[g].empty()) {
            taken[g] = 1;
            --left;
        }
    for (; left > 0; --left) {
        int best = -1;
        for (int g = 0; g < GROUPS; ++g)
            if (taken[g] > 0 && static_cast<int>(members[g].size()) > taken[g]
                && (best < 0 || members[g].size() * taken[best] > members[best].size() * taken[g]))
                best = g;
        ++taken[best];
    }
    std::vector<RiverPick> picks;
    for (int g = 0; g < GROUPS; ++g) {
        const std::size_t n = members[g].size();
        for (int i = 0; i < taken[g]; ++i) {
            const Card card = members[g][(2 * static_cast<std::size_t>(i) + 1) * n
                / (2 * static_cast<std::size_t>(taken[g]))];
            picks.push_back(
                { card, static_cast<double>(n) / (static_cast<double>(unseen) * taken[g]),
                    river_class(board, card) });
        }
    }
    return picks;
}

TurnCfr::TurnCfr(const PublicState& state, int iteration_count, int detail)
    : HeadsUpCfr(state, iteration_count, detail, 4,
        { "转牌求解只在转牌圈运行。",
            "仍有多名玩家：转牌求解只覆盖剩两人的底池，不将双人频率套用到多人。", DEFAULT_REASON })
{
    river_buckets_ = precision_ == 1 ? 5 : 4;
    river_count_ = precision_ == 1 ? 8 : 5;
    samples_per_seat_ = precision_ == 1 ? 64 : 48;
    if (!supported_)
        return;
    const int opponent = ids_[1];

    // The first of the two players met after the button acts first on the river.
    const int n = static_cast<int>(state_.seats.size());
    river_first_ = 0;
    for (int step = 1; step <= n; ++step) {
        const int id
            = state_.seats[static_cast<std::size_t>(((state_.button + step) % n + n) % n)].id;
        if (id == 0 || id == opponent) {
            river_first_ = id == 0 ? 0 : 1;
            break;
        }
    }

    for (const RiverPick& pick : pick_rivers(state_.board, state_.hole, river_count_)) {
        rivers_.push_back(pick.card);
        river_weights_.push_back(pick.weight);
    }

    reason_ = fmt::format(
        "转牌 {} 档 × 河牌 {} 张代表牌 × {} 档；每方 {} 个范围样本。每条街过牌 / 三分之"
        "二池 / 全押，面对下注可底池加注或全押，每条街最多 {} 次进攻；河牌决策同时记"
        "得转牌档位。",
        TURN_BUCKETS, river_count_, river_buckets_, samples_per_seat_, aggression_limit_);
}

void TurnCfr::step(int batch)
{
    if (!supported_ || !have_ranges_)
        return;
    if (!ready_) {
        if (stage_ == 0)
            sample_ranges();
        else if (stage_ == 1)
            strength_rows();
        else
            join_and_build();
        return;
    }
    std::array<double, TURN_BUCKETS> ones;
    ones.fill(1.0);
    double values[2][TURN_BUCKETS];
    for (int i = 0; i < std::max(1, batch) && iterations_ < target_; ++i) {
        walk({ ChildKind::Node, 0 }, 0, iterations_ % 2, ones.data(), ones.data(), TURN_BUCKETS,
            values[0], values[1], scratch_.data());
        ++iterations_;
    }
}

void TurnCfr::sample_ranges()
{
    RankedCombos ranked;
    ranked.reserve(ranges_.combos.size());
    rank_combos(state_.board, ranges_, 0, ranges_.combos.size(), ranked);
    std::stable_sort(ranked.begin(), ranked.end(),
        [](const auto& x, const auto& y) { return x.first < y.first; });
    const int s = samples_per_seat_;
    for (int player = 0; player < 2; ++player) {
        const std::vector<double>& weights = player == 0 ? ranges_.hero : ranges_.villain;
        const RankedCombos picks = stratified(ranked, weights, s);
        if (picks.empty()) {
            unsupported(std::string(NO_PAIRS));
            return;
        }
        std::vector<Sample>& out = samples_[player];
        for (const auto& pick : picks) {
            Sample sample;
            sample.cards[0] = ranges_.combos[pick.second].first;
            sample.cards[1] = ranges_.combos[pick.second].second;
            out.push_back(std::move(sample));
        }
        while (static_cast<int>(out.size()) < s)
            out.push_back(out.back());
    }
    stage_ = 1;
}

void TurnCfr::strength_rows()
{
    const int total = 2 * samples_per_seat_;
    Card hand[7];
    std::copy(state_.board.begin(), state_.board.end(), hand + 2);
    for (int done = 0; done < 8 && row_cursor_ < total; ++done, ++row_cursor_) {
        Sample& sample = samples_[row_cursor_ / samples_per_seat_]
                                 [static_cast<std::size_t>(row_cursor_ % samples_per_seat_)];
        hand[0] = sample.cards[0];
        hand[1] = sample.cards[1];
        sample.river_strengths.clear();
        for (Card river : rivers_) {
            if (holds(sample.cards, river)) {
                sample.river_strengths.push_back(-1);
                continue;
            }
            hand[6] = river;
            sample.river_strengths.push_back(fast_rank::strength(hand, 7));
        }
    }
    if (row_cursor_ >= total)
        stage_ = 2;
}

double TurnCfr::percentile(int river, int strength) const
{
    const std::vector<int>& pool = pools_[static_cast<std::size_t>(river)];
    const auto low = std::lower_bound(pool.begin(), pool.end(), strength);
    const auto high = std::upper_bound(pool.begin(), pool.end(), strength);
    return (static_cast<double>(low - pool.begin()) + 0.5 * static_cast<double>(high - low))
        / static_cast<double>(std::max<std::size_t>(1, pool.size()));
}

int TurnCfr::turn_bucket_of(double strength) const
{
    for (std::size_t i = 0; i < turn_cutoffs_.size(); ++i)
        if (strength <= turn_cutoffs_[i])
            return static_cast<int>(i);
    return TURN_BUCKETS - 1;
}

void TurnCfr::join_and_build()
{
    const int k_count = river_count_;
    pools_.assign(static_cast<std::size_t>(k_count), {});
    river_cutoffs_.assign(static_cast<std::size_t>(k_count), {});
    for (int k = 0; k < k_count; ++k) {
        std::vector<int>& pool = pools_[static_cast<std::size_t>(k)];
        for (const auto& side : samples_)
            for (const Sample& sample : side)
                if (sample.river_strengths[static_cast<std::size_t>(k)] >= 0)
                    pool.push_back(sample.river_strengths[static_cast<std::size_t>(k)]);
        std::sort(pool.begin(), pool.end());
        const std::size_t n = pool.size();
        for (int i = 1; i < river_buckets_; ++i)
            river_cutoffs_[static_cast<std::size_t>(k)].push_back(n == 0
                    ? 0
                    : pool[std::min(n - 1,
                        n * static_cast<std::size_t>(i)
                            / static_cast<std::size_t>(river_buckets_))]);
    }
    std::vector<double> strengths;
    for (auto& side : samples_) {
        for (Sample& sample : side) {
            double sum = 0.0;
            double seen = 0.0;
            sample.river_buckets.assign(static_cast<std::size_t>(k_count), -1);
            for (int k = 0; k < k_count; ++k) {
                const int value = sample.river_strengths[static_cast<std::size_t>(k)];
                if (value < 0)
                    continue;
                const double w = river_weights_[static_cast<std::size_t>(k)];
                sum += w * percentile(k, value);
                seen += w;
                const auto& cuts = river_cutoffs_[static_cast<std::size_t>(k)];
                int bucket = river_buckets_ - 1;
                for (std::size_t i = 0; i < cuts.size(); ++i) {
                    if (value <= cuts[i]) {
                        bucket = static_cast<int>(i);
                        break;
                    }
                }
                sample.river_buckets[static_cast<std::size_t>(k)] = bucket;
            }
            sample.strength = seen > 0.0 ? sum / seen : 0.0;
            strengths.push_back(sample.strength);
        }
    }
    std::sort(strengths.begin(), strengths.end());
    turn_cutoffs_.clear();
    for (int i = 1; i < TURN_BUCKETS; ++i)
        turn_cutoffs_.push_back(
            strengths[strengths.size() * static_cast<std::size_t>(i) / TURN_BUCKETS]);
    for (auto& side : samples_)
        for (Sample& sample : side)
            sample.bucket = turn_bucket_of(sample.strength);

    // River cells, indexed ((a × TURN_BUCKETS + b) × rivers + k) × river_buckets² + r0 ×
    // river_buckets + r1.
    const std::size_t rb2 = static_cast<std::size_t>(river_buckets_ * river_buckets_);
    const std::size_t cells = static_cast<std::size_t>(TURN_BUCKETS * TURN_BUCKETS * k_count) * rb2;
    std::vector<double> cell_p(cells, 0.0);
    std::vector<double> cell_o(cells, 0.0);
    std::vector<double> pair_count(TURN_BUCKETS * TURN_BUCKETS, 0.0);
    double pairs = 0.0;
    for (const Sample& x : samples_[0]) {
        for (const Sample& y : samples_[1]) {
            if (holds(x.cards, y.cards[0]) || holds(x.cards, y.cards[1]))
                continue;
            // The rivers both holdings leave in the deck share the pair's weight by the cards
            // they stand for.
            double valid = 0.0;
            for (int k = 0; k < k_count; ++k)
                if (x.river_strengths[static_cast<std::size_t>(k)] >= 0
                    && y.river_strengths[static_cast<std::size_t>(k)] >= 0)
                    valid += river_weights_[static_cast<std::size_t>(k)];
            if (valid <= 0.0)
                continue;
            const std::size_t turn_cell
                = static_cast<std::size_t>(x.bucket * TURN_BUCKETS + y.bucket);
            pair_count[turn_cell] += 1.0;
            pairs += 1.0;
            for (int k = 0; k < k_count; ++k) {
                const int sx = x.river_strengths[static_cast<std::size_t>(k)];
                const int sy = y.river_strengths[static_cast<std::size_t>(k)];
                if (sx < 0 || sy < 0)
                    continue;
                const double weight = river_weights_[static_cast<std::size_t>(k)] / valid;
                const std::size_t cell
                    = (turn_cell * static_cast<std::size_t>(k_count) + static_cast<std::size_t>(k))
                        * rb2
                    + static_cast<std::size_t>(
                        x.river_buckets[static_cast<std::size_t>(k)] * river_buckets_
                        + y.river_buckets[static_cast<std::size_t>(k)]);
                cell_p[cell] += weight;
                cell_o[cell] += weight * showdown_sign(sx, sy);
            }
        }
    }
    if (pairs == 0.0) {
        unsupported(std::string(NO_PAIRS));
        return;
    }
    jt_.assign(TURN_BUCKETS * TURN_BUCKETS, 0.0);
    ot_.assign(TURN_BUCKETS * TURN_BUCKETS, 0.0);
    runs_.clear();
    e1_.clear();
    ew_.clear();
    eo_.clear();
    for (std::size_t turn_cell = 0;
         turn_cell < static_cast<std::size_t>(TURN_BUCKETS * TURN_BUCKETS); ++turn_cell)
        jt_[turn_cell] = pair_count[turn_cell] / pairs;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        if (cell_p[cell] <= 0.0)
            continue;
        const std::size_t turn_cell = cell / (static_cast<std::size_t>(k_count) * rb2);
        const int k = static_cast<int>((cell / rb2) % static_cast<std::size_t>(k_count));
        const int r0 = static_cast<int>((cell % rb2) / static_cast<std::size_t>(river_buckets_));
        const int r1 = static_cast<int>(cell % static_cast<std::size_t>(river_buckets_));
        const int a = static_cast<int>(turn_cell) / TURN_BUCKETS;
        const int b = static_cast<int>(turn_cell) % TURN_BUCKETS;
        const double o = cell_o[cell] / cell_p[cell];
        const double p = cell_p[cell] / pair_count[turn_cell];
        ot_[turn_cell] += p * o;
        const int user_type = (a * k_count + k) * river_buckets_ + r0;
        if (runs_.empty() || runs_.back().e0 != user_type)
            runs_.push_back({ user_type, 0 });
        runs_.back().end = e1_.size() + 1;
        e1_.push_back((b * k_count + k) * river_buckets_ + r1);
        ew_.push_back(jt_[turn_cell] * p);
        eo_.push_back(jt_[turn_cell] * p * o);
    }

    nodes_.clear();
    terminals_.clear();
    Line root { 0, Street::Turn, { initial_bets_[0], initial_bets_[1] }, { 0, 0 },
        std::max(state_.big_blind, state_.legal.min_raise_to - state_.current_bet), prior_raises_,
        checked_to_hero_ };
    build(root);
    std::size_t offset = 0;
    for (Node& node : nodes_) {
        node.types
            = node.street == Street::Turn ? TURN_BUCKETS : TURN_BUCKETS * k_count * river_buckets_;
        node.offset = offset;
        offset += static_cast<std::size_t>(node.types) * node.actions.size();
    }
    regrets_.assign(offset, 0.0);
    averages_.assign(offset, 0.0);
    scratch_.assign(scratch_need({ ChildKind::Node, 0 }, TURN_BUCKETS), 0.0);
    set_root_actions(nodes_[0].actions);
    ready_ = true;
}

TurnCfr::Child TurnCfr::add_terminal(TerminalKind kind, Street street, double m, double c)
{
    terminals_.push_back({ kind, street, m, c });
    return { ChildKind::Terminal, static_cast<int>(terminals_.size()) - 1 };
}

TurnCfr::Child TurnCfr::close_street(const Line& line)
{
    const double put0 = static_cast<double>(line.put[0]);
    const double put1 = static_cast<double>(line.put[1]);
    const double m = half_pot_ + (put0 + put1) / 2.0;
    const double c = (put1 - put0) / 2.0;
    if (line.street == Street::River)
        return add_terminal(TerminalKind::River, Street::River, m, c);
    if (line.put[0] >= stacks_[0] || line.put[1] >= stacks_[1])
        return add_terminal(TerminalKind::Turn, Street::Turn, m, c);
    Line river { river_first_, Street::River, { 0, 0 }, { line.put[0], line.put[1] },
        state_.big_blind, 0, false };
    const Child start = build(river);
    return { ChildKind::Chance, start.index };
}

TurnCfr::Child TurnCfr::build(const Line& line)
{
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    nodes_.back().player = line.player;
    nodes_.back().street = line.street;
    const int p = line.player;
    const int other = 1 - p;
    std::vector<std::string> actions;
    std::vector<Child> children;
    const Chips due = line.bets[other] - line.bets[p];
    if (due > 0) {
        actions.emplace_back("fold");
        children.push_back(p == 0 ? add_terminal(TerminalKind::Fold, line.street, 0.0,
                               -half_pot_ - static_cast<double>(line.put[0]))
                                  : add_terminal(TerminalKind::Fold, line.street, 0.0,
                                      half_pot_ + static_cast<double>(line.put[1])));
        actions.emplace_back("call");
        Line called = line;
        called.bets[p] += due;
        called.put[p] += due;
        children.push_back(close_street(called));
    } else {
        actions.emplace_back("check");
        if (line.checked) {
            children.push_back(close_street(line));
        } else {
            Line next = line;
            next.player = other;
            next.checked = true;
            children.push_back(build(next));
        }
    }
    const Chips cap = std::min(
        line.bets[0] + stacks_[0] - line.put[0], line.bets[1] + stacks_[1] - line.put[1]);
    const Chips current = std::max(line.bets[0], line.bets[1]);
    if (line.aggression < aggression_limit_ && cap > current
        && (index != 0 || state_.legal.raise)) {
        const Chips minimum = current + line.increment;
        const Chips pot_now = state_.pot + line.put[0] + line.put[1];
        const Chips candidates[2]
            = { due > 0 ? current + pot_now + due
                        : line.bets[p] + round_chips(static_cast<double>(pot_now) * 0.66),
                  cap };
        std::vector<Chips> sizes;
        for (Chips candidate : candidates) {
            const Chips size = std::min(cap, std::max(minimum, candidate));
            if (std::find(sizes.begin(), sizes.end(), size) != sizes.end())
                continue;
            sizes.push_back(size);
            Line raised = line;
            raised.player = other;
            raised.put[p] += size - line.bets[p];
            raised.bets[p] = size;
            raised.increment = std::max(line.increment, size - current);
            raised.aggression = line.aggression + 1;
            raised.checked = false;
            actions.push_back(fmt::format("raise_{}", size));
            children.push_back(build(raised));
        }
    }
    nodes_[static_cast<std::size_t>(index)].actions = std::move(actions);
    nodes_[static_cast<std::size_t>(index)].children = std::move(children);
    return { ChildKind::Node, index };
}

int TurnCfr::turn_node_count() const
{
    return static_cast<int>(std::count_if(
        nodes_.begin(), nodes_.end(), [](const Node& n) { return n.street == Street::Turn; }));
}

void TurnCfr::policy(const Node& node, bool from_regrets, double* out) const
{
    const std::size_t n = node.actions.size();
    const double* rows = (from_regrets ? regrets_.data() : averages_.data()) + node.offset;
    for (int t = 0; t < node.types; ++t)
        regret_match(
            rows + static_cast<std::size_t>(t) * n, n, out + static_cast<std::size_t>(t) * n);
}

std::size_t TurnCfr::scratch_need(const Child& child, std::size_t size) const
{
    if (child.kind == ChildKind::Terminal)
        return 0;
    if (child.kind == ChildKind::Chance) {
        const std::size_t big = size * static_cast<std::size_t>(river_count_ * river_buckets_);
        return 4 * big + scratch_need({ ChildKind::Node, child.index }, big);
    }
    const Node& node = nodes_[static_cast<std::size_t>(child.index)];
    const std::size_t n = node.actions.size();
    std::size_t deepest = 0;
    for (const Child& next : node.children)
        deepest = std::max(deepest, scratch_need(next, size));
    return size * (3 * n + 1) + std::max(deepest, 4 * size);
}

void TurnCfr::river_terminals(const Node& node, const double* strategy, const double* r0,
    const double* r1, std::size_t size, double* values, double* scratch) const
{
    // A river terminal pays m × outcome + c per cell, so its values are linear in the two
    // reaches. The acting player's reach differs by child but the other player's does not: one
    // pass over the cells gathers the acting player's outcome and chance sums against the fixed
    // reach (each child's own row is m and c times them) and scatters the other player's total
    // over all terminal children at once (only that total is ever used).
    const int p = node.player;
    const std::size_t n = node.actions.size();
    const double* own_reach = p == 0 ? r0 : r1;
    double* wins = scratch;
    double* chances = wins + size;
    double* by_m = chances + size;
    double* by_c = by_m + size;
    std::fill(scratch, scratch + 4 * size, 0.0);
    // The terminal below action k, or none, and the weight of its showdown outcome.
    const auto terminal = [&](std::size_t k) -> const Terminal* {
        const Child& child = node.children[k];
        return child.kind == ChildKind::Terminal
            ? &terminals_[static_cast<std::size_t>(child.index)]
            : nullptr;
    };
    const auto showdown
        = [](const Terminal& t) { return t.kind == TerminalKind::River ? t.m : 0.0; };
    double* total = nullptr;
    for (std::size_t k = 0; k < n; ++k) {
        const Terminal* end = terminal(k);
        if (end == nullptr)
            continue;
        const Terminal& t = *end;
        const double m = showdown(t);
        for (std::size_t x = 0; x < size; ++x) {
            const double reach = own_reach[x] * strategy[x * n + k];
            by_m[x] += m * reach;
            by_c[x] += t.c * reach;
        }
        double* other = values + (2 * k + static_cast<std::size_t>(1 - p)) * size;
        std::fill(other, other + size, 0.0);
        if (total == nullptr)
            total = other;
    }
    // Sums for one of the user's river types stay in registers over its run of cells.
    const int* e1 = e1_.data();
    const double* ew = ew_.data();
    const double* eo = eo_.data();
    std::size_t i = 0;
    if (p == 0) {
        for (const Run& run : runs_) {
            const double m = by_m[run.e0];
            const double c = by_c[run.e0];
            double won = 0.0;
            double met = 0.0;
            for (; i < run.end; ++i) {
                won += eo[i] * r1[e1[i]];
                met += ew[i] * r1[e1[i]];
                total[e1[i]] -= eo[i] * m + ew[i] * c;
            }
            wins[run.e0] += won;
            chances[run.e0] += met;
        }
    } else {
        for (const Run& run : runs_) {
            const double reach = r0[run.e0];
            double sum = 0.0;
            for (; i < run.end; ++i) {
                wins[e1[i]] += eo[i] * reach;
                chances[e1[i]] += ew[i] * reach;
                sum += eo[i] * by_m[e1[i]] + ew[i] * by_c[e1[i]];
            }
            total[run.e0] += sum;
        }
    }
    const double sign = p == 0 ? 1.0 : -1.0;
    for (std::size_t k = 0; k < n; ++k) {
        const Terminal* end = terminal(k);
        if (end == nullptr)
            continue;
        const double m = showdown(*end);
        double* own = values + (2 * k + static_cast<std::size_t>(p)) * size;
        for (std::size_t x = 0; x < size; ++x)
            own[x] = sign * (m * wins[x] + end->c * chances[x]);
    }
}

TurnCfr::Values TurnCfr::read_walk(const Child& child, int mode, int player,
    const std::vector<double>& r0, const std::vector<double>& r1) const
{
    const std::size_t size = r0.size();
    Values out { { std::vector<double>(size), std::vector<double>(size) } };
    // Modes 1 and 2 never write the regrets or averages, only the scratch space, so the shared
    // walk may run on a const solver.
    const_cast<TurnCfr*>(this)->walk(child, mode, player, r0.data(), r1.data(), size,
        out.v[0].data(), out.v[1].data(), scratch_.data());
    return out;
}

void TurnCfr::walk(const Child& child, int mode, int player, const double* r0, const double* r1,
    std::size_t size, double* v0, double* v1, double* scratch)
{
    std::fill(v0, v0 + size, 0.0);
    std::fill(v1, v1 + size, 0.0);
    if (child.kind == ChildKind::Chance) {
        // Deal the river: every turn type's reach spreads over the river types under it.
        const std::size_t per = static_cast<std::size_t>(river_count_ * river_buckets_);
        const std::size_t big = size * per;
        double* q0 = scratch;
        double* q1 = q0 + big;
        double* i0 = q1 + big;
        double* i1 = i0 + big;
        for (std::size_t t = 0; t < big; ++t) {
            q0[t] = r0[t / per];
            q1[t] = r1[t / per];
        }
        walk({ ChildKind::Node, child.index }, mode, player, q0, q1, big, i0, i1, i1 + big);
        for (std::size_t t = 0; t < big; ++t) {
            v0[t / per] += i0[t];
            v1[t / per] += i1[t];
        }
        return;
    }
    if (child.kind == ChildKind::Terminal) {
        // Only turn terminals come here: river terminals are valued with their node's other
        // terminal children (river_terminals).
        const Terminal& t = terminals_[static_cast<std::size_t>(child.index)];
        for (int a = 0; a < TURN_BUCKETS; ++a) {
            for (int b = 0; b < TURN_BUCKETS; ++b) {
                const double joint = jt_[static_cast<std::size_t>(a * TURN_BUCKETS + b)];
                if (joint <= 0.0)
                    continue;
                const double pay = t.m
                        * (t.kind == TerminalKind::Turn
                                ? ot_[static_cast<std::size_t>(a * TURN_BUCKETS + b)]
                                : 0.0)
                    + t.c;
                v0[a] += joint * r1[b] * pay;
                v1[b] -= joint * r0[a] * pay;
            }
        }
        return;
    }
    const Node& node = nodes_[static_cast<std::size_t>(child.index)];
    const int p = node.player;
    const std::size_t n = node.actions.size();
    double* strategy = scratch;
    double* reach = strategy + size * n;
    double* values = reach + size; // child k's two value rows at 2k × size and (2k + 1) × size
    double* rest = values + 2 * n * size;
    policy(node, mode == 0, strategy);
    const double* own_reach = p == 0 ? r0 : r1;
    bool showdowns = false;
    for (std::size_t k = 0; k < n; ++k) {
        double* c0 = values + 2 * k * size;
        double* c1 = c0 + size;
        if (node.street == Street::River && node.children[k].kind == ChildKind::Terminal) {
            showdowns = true;
            continue;
        }
        for (std::size_t t = 0; t < size; ++t)
            reach[t] = own_reach[t] * strategy[t * n + k];
        if (p == 0)
            walk(node.children[k], mode, player, reach, r1, size, c0, c1, rest);
        else
            walk(node.children[k], mode, player, r0, reach, size, c0, c1, rest);
    }
    if (showdowns)
        river_terminals(node, strategy, r0, r1, size, values, rest);
    const auto child_value = [&](std::size_t k, int who, std::size_t t) {
        return values[(2 * k + static_cast<std::size_t>(who)) * size + t];
    };
    double* own_out = p == 0 ? v0 : v1;
    double* other_out = p == 0 ? v1 : v0;
    const int q = 1 - p;
    const bool respond = mode == 2 && p == player;
    for (std::size_t t = 0; t < size; ++t) {
        double other = 0.0;
        double own = respond ? -1e300 : 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            other += child_value(k, q, t);
            if (respond)
                own = std::max(own, child_value(k, p, t));
            else
                own += strategy[t * n + k] * child_value(k, p, t);
        }
        other_out[t] = other;
        own_out[t] = own;
    }
    if (mode == 0 && p == player) {
        const double weight = static_cast<double>(iterations_ + 1);
        double* regret = regrets_.data() + node.offset;
        double* average = averages_.data() + node.offset;
        for (std::size_t t = 0; t < size; ++t) {
            for (std::size_t k = 0; k < n; ++k) {
                double& r = regret[t * n + k];
                r = std::max(0.0, r + child_value(k, p, t) - own_out[t]);
                average[t * n + k] += weight * own_reach[t] * strategy[t * n + k];
            }
        }
    }
}

double TurnCfr::exploitability() const
{
    if (!ready_)
        return 0.0;
    const std::vector<double> ones(TURN_BUCKETS, 1.0);
    double total = 0.0;
    for (int player = 0; player < 2; ++player) {
        const Values values = read_walk({ ChildKind::Node, 0 }, 2, player, ones, ones);
        for (double v : values.v[player])
            total += v;
    }
    return std::max(0.0, total / 2.0);
}

double TurnCfr::game_value() const
{
    if (!ready_)
        return 0.0;
    const std::vector<double> ones(TURN_BUCKETS, 1.0);
    const Values values = read_walk({ ChildKind::Node, 0 }, 1, 0, ones, ones);
    double total = 0.0;
    for (double v : values.v[0])
        total += v;
    return total + half_pot_;
}

int TurnCfr::hero_bucket(std::span<const Card> hole) const
{
    if (!ready_ || hole.size() != 2)
        return 0;
    Card hand[7] = { hole[0], hole[1] };
    std::copy(state_.board.begin(), state_.board.end(), hand + 2);
    double sum = 0.0;
    double seen = 0.0;
    for (int k = 0; k < river_count_; ++k) {
        const Card river = rivers_[static_cast<std::size_t>(k)];
        if (river == hole[0] || river == hole[1])
            continue;
        hand[6] = river;
        const double w = river_weights_[static_cast<std::size_t>(k)];
        sum += w * percentile(k, fast_rank::strength(hand, 7));
        seen += w;
    }
    return turn_bucket_of(seen > 0.0 ? sum / seen : 0.0);
}

std::optional<Strategy> TurnCfr::result() const
{
    Strategy out;
    out.kind = "turn";
    if (!supported_) {
        out.kind.clear();
        out.reason = reason_;
        return out;
    }
    if (!ready_ || iterations_ == 0)
        return std::nullopt;
    const int bucket = hero_bucket(state_.hole);
    double mass = 0.0;
    for (int b = 0; b < TURN_BUCKETS; ++b)
        mass += jt_[static_cast<std::size_t>(bucket * TURN_BUCKETS + b)];
    if (mass <= 0.0 || state_.hole.size() != 2) {
        out.kind.clear();
        out.reason = std::string(UNCOVERED);
        return out;
    }
    const Node& root = nodes_[0];
    std::vector<double> averages(static_cast<std::size_t>(root.types) * root.actions.size());
    policy(root, false, averages.data());
    const std::size_t n = root.actions.size();
    std::vector<double> user(TURN_BUCKETS, 0.0);
    user[static_cast<std::size_t>(bucket)] = 1.0;
    const std::vector<double> ones(TURN_BUCKETS, 1.0);
    for (std::size_t k = 0; k < n; ++k) {
        StrategyEntry entry;
        entry.action = root_actions_[k].action;
        entry.amount = root_actions_[k].amount;
        entry.frequency = averages[static_cast<std::size_t>(bucket) * n + k];
        const Values values = read_walk(root.children[k], 1, 0, user, ones);
        entry.ev = values.v[0][static_cast<std::size_t>(bucket)] / mass + half_pot_;
        out.frequencies.push_back(std::move(entry));
    }
    describe(out, "转牌抽象 CFR", VERSION, 0.02, bucket, samples_per_seat_, node_count());
    out.rivers = river_count_;
    return out;
}

} // namespace tallowick
