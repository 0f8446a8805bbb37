#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coach/analysis.h"

namespace tallowick {

// Two players' ranges over one list of holdings, as the solvers take them: `hero` and `villain`
// are weights parallel to `combos` (any non-negative scale; each is normalised on use). The
// advisor fills it from the range model; tests give small ranges directly.
struct RangePair {
    std::vector<std::pair<Card, Card>> combos;
    std::vector<double> hero;
    std::vector<double> villain;
};

// The support tests both solvers share: exactly the user and one opponent live, on a board of
// `board_size` cards, with no short call, earlier contribution difference or excess folded money,
// and a decision the user can still make. Gives the failing test's reason (the street-specific
// texts are passed in) or an empty text, and the opponent's seat id when supported.
struct SupportTexts {
    std::string_view board;
    std::string_view players;
    std::string_view fallback;
};
std::string heads_up_support(
    const PublicState& state, std::size_t board_size, const SupportTexts& texts, int& opponent);

// Rounds halves away from zero, as every tree size does.
Chips round_chips(double value);

// One root choice of a solver's tree.
struct RootAction {
    std::string action; // "fold", "call", "check" or "raise"
    Chips amount = 0; // raise-to total for raises, else 0

    bool operator==(const RootAction&) const = default;
};

// A mixed strategy for the user's river decision heads-up without side pots. Both ranges are
// abstracted into equal-count strength buckets, a small tree with several bet and raise sizes is
// built, and counterfactual regret minimisation runs over it in bounded slices: one iteration is
// an exact sweep over every pair of buckets, weighted by how often the two ranges meet there.
// The average strategy is what converges, so the result, `profile` and `exploitability` all read
// the averages. Values are chips relative to half the current pot, so a zero-sum game is
// symmetric around 0; reported values add the half pot back.
class RiverCfr {
public:
    static constexpr std::string_view VERSION = "river-3-multisize";
    static constexpr std::string_view DEFAULT_REASON
        = "仅支持河牌剩两人、仍可合法行动且无边池的受限场景。";

    RiverCfr(const PublicState& state, int iteration_count = 1200, int detail = 0);

    bool supported() const { return supported_; }
    bool ready() const { return ready_; }
    const std::string& reason() const { return reason_; }
    int iterations() const { return iterations_; }
    int target() const { return target_; }
    int precision() const { return precision_; }
    int bucket_count() const { return buckets_; }
    int range_samples() const { return samples_per_player_; }
    int aggression_limit() const { return aggression_limit_; }

    // The opponent's seat id, and whether the solver still waits for the two ranges.
    int opponent() const { return ids_[1]; }
    bool needs_ranges() const { return supported_ && !have_ranges_; }
    // Hands the solver the ranges of the user and the opponent; only the first call counts.
    void set_ranges(RangePair ranges);

    // One slice: 24 holdings of ranking, the tables and tree in one pass, or up to
    // 8 × max(1, batch) bucket pairs of iteration.
    void step(int batch = 1);

    // Per information set (node × buckets + bucket), the normalised average strategy.
    std::vector<std::vector<double>> profile() const;
    // How much both players together could gain by best responses to the average strategy, ÷ 2.
    double exploitability() const;
    // The strategy for the user's actual bucket, or unsupported with a reason; empty (nothing)
    // before the first iteration.
    std::optional<Strategy> result() const;

    // The user's expected chips from here (taken from the pot minus added), over the whole
    // range, when both players follow the average strategy.
    double game_value() const;

    // The tree once ready.
    int node_count() const { return static_cast<int>(nodes_.size()); }
    int terminal_count() const { return static_cast<int>(terminals_.size()); }
    const std::vector<RootAction>& root_actions() const { return root_actions_; }
    // The bucket of a holding's river score, once ready.
    int bucket_of(int score) const;

private:
    struct Node {
        int player = 0;
        std::vector<std::string> actions;
        std::vector<int> children; // node index, or -(k + 1) for terminal k
        Chips bets[2] = { 0, 0 };
        int offset = 0; // into the per-information-set arrays
    };
    struct Terminal {
        double m = 0.0;
        double c = 0.0;
    };
    struct Sample {
        Card cards[2] = { 0, 0 };
        int score = 0;
        int bucket = 0;
    };

    void unsupported(std::string reason);
    void prepare_tables();
    int build(int player, const Chips (&bets)[2], Chips increment, int aggression, bool checked);
    int add_terminal(double m, double c);
    void refresh_strategy();
    double walk(int child, int a, int b, double reach0, double reach1, double chance);
    double best_response(int child, int player, int own, const std::vector<double>& belief) const;
    double evaluate(int child, int a, const std::vector<double>& belief) const;
    const double* average_at(int node, int bucket, std::vector<double>& scratch) const;

    PublicState state_;
    int ids_[2] = { 0, -1 };
    bool supported_ = false;
    bool ready_ = false;
    bool have_ranges_ = false;
    std::string reason_;
    int iterations_ = 0;
    int target_ = 0;
    int precision_ = 0;
    int buckets_ = 8;
    int samples_per_player_ = 64;
    int aggression_limit_ = 2;
    int cursor_ = 0;

    RangePair ranges_;
    std::vector<std::pair<int, int>> ranked_; // score, combo index
    std::size_t rank_cursor_ = 0;
    std::vector<int> cutoffs_;
    std::vector<double> joint_;
    std::vector<double> outcome_;

    Chips initial_bets_[2] = { 0, 0 };
    Chips caps_[2] = { 0, 0 };
    Chips initial_increment_ = 0;
    int prior_raises_ = 0;
    bool checked_to_hero_ = false;
    double half_pot_ = 0.0;

    std::vector<Node> nodes_;
    std::vector<Terminal> terminals_;
    std::vector<RootAction> root_actions_;
    std::vector<double> regrets_;
    std::vector<double> averages_;
    std::vector<double> current_;
};

} // namespace tallowick
