#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "coach/heads_up_cfr.h"

namespace tallowick {

// What a river card does to a four-card board, in the order a card is classed when it does
// several things: it brings a third (or later) card of a suit, it pairs the board, it puts a
// third rank into some five-rank straight window, or none of these.
enum class RiverClass { Flush, Pair, Straight, Blank };
RiverClass river_class(std::span<const Card> board, Card river);

// One representative river and the share of the unseen deck it stands for.
struct RiverPick {
    Card card = 0;
    double weight = 0.0;
    RiverClass kind = RiverClass::Blank;
};

// `count` rivers for a turn board, none of them a board card or one of `known`: the unseen cards
// are split into groups (the flush cards of each suit, the pairing, straight and blank cards),
// every non-empty group gets a river (when `count` allows), the rest go to the groups whose
// rivers would otherwise stand for the most cards, and within a group the rivers sit at the
// mid-points of equal strata of its cards by rank. Each river's weight is its group's share of
// the unseen cards split evenly among the group's rivers, so the weights sum to 1 and every class
// (and every flush suit) weighs exactly what it does in the deck.
std::vector<RiverPick> pick_rivers(
    std::span<const Card> board, std::span<const Card> known, int count);

// A mixed strategy for the user's turn decision heads-up without side pots. It looks one card
// ahead: a few representative rivers are dealt (see pick_rivers), every sampled holding gets a
// turn bucket (its weighted mean strength over those rivers) and a bucket on each river, and a
// two-street tree is built whose river decisions remember the turn bucket. CFR then runs over whole
// vectors of information types per node, one full iteration per call: regrets are floored at zero,
// the two players update in turn, and later iterations weigh more in the average (the average
// converges, not the current strategy). Values use the river solver's half-pot baseline.
class TurnCfr : public HeadsUpCfr {
public:
    static constexpr std::string_view VERSION = "turn-2-classed-rivers";
    static constexpr std::string_view DEFAULT_REASON
        = "仅支持转牌剩两人、仍可合法行动且无边池的受限场景。";
    // Turn strength buckets per player, at either precision.
    static constexpr int TURN_BUCKETS = 5;

    TurnCfr(const PublicState& state, int iteration_count = 600, int detail = 0);

    // One slice: the sampling pass, 8 score rows, the join and tree, or up to max(1, batch)
    // iterations.
    void step(int batch = 1) override;

    double exploitability() const override;
    std::optional<Strategy> result() const override;
    // The turn bucket of a holding, once ready.
    int hero_bucket(std::span<const Card> hole) const;

    int river_bucket_count() const { return river_buckets_; }
    int river_count() const { return river_count_; }
    int samples_per_seat() const { return samples_per_seat_; }
    // 0 when the user acts first on the river, 1 when the opponent does.
    int river_first() const { return river_first_; }
    const std::vector<Card>& rivers() const { return rivers_; }
    // The share of the unseen deck each river stands for, parallel to rivers().
    const std::vector<double>& river_weights() const { return river_weights_; }
    // The user's expected chips from here over the whole range, both following the averages.
    double game_value() const;

    // The tree once ready.
    int node_count() const { return static_cast<int>(nodes_.size()); }
    int turn_node_count() const;
    int terminal_count() const { return static_cast<int>(terminals_.size()); }

private:
    enum class Street { Turn, River };
    enum class ChildKind { Node, Terminal, Chance };
    struct Child {
        ChildKind kind = ChildKind::Node;
        int index = 0; // node, terminal, or the first node of the river subtree
    };
    struct Node {
        int player = 0;
        Street street = Street::Turn;
        std::vector<std::string> actions;
        std::vector<Child> children;
        int types = 0;
        std::size_t offset = 0; // into the packed regrets and averages
    };
    enum class TerminalKind { Fold, Turn, River };
    struct Terminal {
        TerminalKind kind = TerminalKind::Fold;
        Street street = Street::Turn;
        double m = 0.0;
        double c = 0.0;
    };
    struct Sample {
        Card cards[2] = { 0, 0 };
        double strength = 0.0;
        int bucket = 0;
        // Per river, the hand's strength (only compared); -1 when the river is one of the cards.
        std::vector<int> river_strengths;
        std::vector<int> river_buckets;
    };
    struct Values {
        std::vector<double> v[2];
    };
    struct Line {
        int player;
        Street street;
        Chips bets[2];
        Chips put[2];
        Chips increment;
        int aggression;
        bool checked;
    };

    void sample_ranges();
    void strength_rows();
    void join_and_build();
    Child build(const Line& line);
    Child close_street(const Line& line);
    Child add_terminal(TerminalKind kind, Street street, double m, double c);
    double percentile(int river, int strength) const;
    int turn_bucket_of(double strength) const;
    void policy(const Node& node, bool from_regrets, double* out) const;
    // The scratch doubles a walk from `child` with `size` information types may use at most.
    std::size_t scratch_need(const Child& child, std::size_t size) const;
    // Writes both players' values per information type into `v0` and `v1`, taking its working
    // rows from `scratch` (see scratch_need). Mode 0 updates `player`'s regrets and averages;
    // modes 1 (average strategies) and 2 (best response of `player`) only read them.
    void walk(const Child& child, int mode, int player, const double* r0, const double* r1,
        std::size_t size, double* v0, double* v1, double* scratch);
    // The value rows of every terminal child of a river node in one pass over the river cells:
    // each child's own row for the acting player, and the opponent's total over those children in
    // the first one's row (zeros in the others).
    void river_terminals(const Node& node, const double* strategy, const double* r0,
        const double* r1, std::size_t size, double* values, double* scratch) const;
    Values read_walk(const Child& child, int mode, int player, const std::vector<double>& r0,
        const std::vector<double>& r1) const;

    int river_buckets_ = 4;
    int river_count_ = 5;
    int samples_per_seat_ = 48;
    int river_first_ = 0;
    std::vector<Card> rivers_;
    std::vector<double> river_weights_;

    int stage_ = 0; // 0 sampling, 1 strength rows, 2 join
    std::vector<Sample> samples_[2];
    int row_cursor_ = 0;
    std::vector<std::vector<int>> pools_; // per river, sorted strengths of both players' samples
    std::vector<std::vector<int>> river_cutoffs_;
    std::vector<double> turn_cutoffs_;

    std::vector<double> jt_; // TURN_BUCKETS x TURN_BUCKETS
    std::vector<double> ot_;
    // The river cells that occur, in runs of one river type of the user (the cells from the
    // previous run's end to `end`): the opponent's river type, the chance of the cell and the
    // chance × the user's showdown outcome.
    struct Run {
        int e0 = 0;
        std::size_t end = 0;
    };
    std::vector<Run> runs_;
    std::vector<int> e1_;
    std::vector<double> ew_;
    std::vector<double> eo_;

    std::vector<Node> nodes_;
    std::vector<Terminal> terminals_;
    std::vector<double> regrets_;
    std::vector<double> averages_;
    // One walk's working rows, reused by every iteration and reading.
    mutable std::vector<double> scratch_;
};

} // namespace tallowick
