#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_util.h"
#include "strategy/preflop_chart.h"
#include "table/public_actions.h"
#include "base/rng.h"
#include "table/table_types.h"

namespace tallowick {

// One seat of the public state a range is built from: what everybody at the table can see, plus
// two flags the owner of the seat labels tells us. `loose` marks the lowest opponent level (its
// ranges are flattened), `charted` the highest, which plays preflop from the chart.
struct RangeSeat {
    int id = 0;
    Chips stack = 0;
    Chips total_bet = 0;
    bool in_hand = false;
    bool folded = false;
    bool loose = false;
    bool charted = false;
};

// The public state of one decision point: seats indexed by id, the board, the blinds, the button
// and the public action list of the hand so far.
struct RangeState {
    std::vector<RangeSeat> seats;
    std::vector<Card> board;
    Chips big_blind = 10;
    int button = -1;
    std::vector<PublicAction> actions;

    // The state as seen in `view`. A seat is loose when its label starts with the lowest level's
    // word and charted when it starts with the highest level's word.
    static RangeState from_view(const View& view);
};

// How good two hole cards are on a board (0.03..1) and how much drawing potential they hold.
struct HandFeatures {
    double strength = 0.0;
    double draw = 0.0;
};

struct ClassMass {
    std::string hand;
    double mass = 0.0;
};

// What a prepared range looks like, for the panels and the advisor.
struct RangeSummary {
    int seat = 0;
    std::string position;
    int actions = 0;
    double effective_combos = 0.0; // 1 / Σ p², how many holdings the range is worth
    int available_combos = 0;
    std::vector<ClassMass> top; // the six heaviest hand classes, heaviest first
    std::map<std::string, double> classes;
    std::map<std::string, int> class_counts;
    std::map<std::string, double> buckets; // only with a flop or more on the board
    bool loose = false;
};

void to_json(Json& out, const RangeSummary& summary);

using Holding = std::array<Card, 2>;

// The program's one model of hidden hands. Static functions turn a seat's public actions into a
// likelihood for any two cards; an instance prepares the full weighted range of a set of seats
// in small slices, so that an owner on the interface thread can spread the work over frames.
class Ranges {
public:
    static constexpr std::string_view VERSION = "range-3";
    static constexpr double LOOSE_TEMPER = 0.5;
    static constexpr std::array<std::string_view, 4> BUCKETS
        = { "strong", "medium", "draw", "air" };
    static constexpr double CHART_FLOOR = 0.03;
    static constexpr std::string_view UNKNOWN_POSITION = "未知位置";
    static constexpr double LIKELIHOOD_FLOOR = 0.025;

    static std::vector<PublicAction> public_actions(const View& view);
    // Position name of a seat among the seats dealt in ("BTN", "SB", "BB", "UTG", "HJ", "CO",
    // "MP", "BTN/SB" heads-up), or "未知位置" when the seat or the button was not dealt in.
    static std::string position(const View& view, int seat_id);
    static std::string position(const RangeState& state, int seat_id);
    static double preflop_strength(std::span<const Card> hole);
    static HandFeatures features(std::span<const Card> hole, std::span<const Card> board);
    // How likely a seat holding `hole` was to take the observed action, as a factor with a floor
    // of 0.025; actions other than fold, check, call and raise weigh 1.
    static double likelihood(std::span<const Card> hole, const PublicAction& observation,
        std::string_view position_name, double depth);
    // The same from features already computed on the observation's board.
    static double likelihood(
        const HandFeatures& features, const PublicAction& observation, bool late, double depth);
    static bool late_position(std::string_view position_name);
    static std::string_view bucket(std::span<const Card> hole, std::span<const Card> board);
    static std::string hand_class(std::span<const Card> hole);

    // Models the seats `ids` of `state`, leaving out every holding that uses a card of
    // `blockers`. `chart` is the preflop chart for charted seats; without one the shipped chart
    // is used the first time a charted seat needs it.
    Ranges(RangeState state, std::vector<int> ids, std::vector<Card> blockers,
        std::shared_ptr<const ChartTables> chart = nullptr);

    // Weighs the next `batch` holdings for every seat; the last step normalises the ranges and
    // builds the summaries. Does nothing once ready.
    void prepare_step(int batch = 16);
    bool ready() const { return ready_; }
    int cursor() const { return cursor_; }

    const RangeState& state() const { return state_; }
    const std::vector<int>& ids() const { return ids_; }
    const std::vector<Holding>& combos() const { return combos_; }
    // Raw weights while preparing, probabilities once ready; parallel to `combos`.
    const std::vector<double>& weights(int id) const { return weights_.at(id); }
    // Cumulative probabilities, the last exactly 1; only once ready.
    const std::vector<double>& cdf(int id) const { return cdfs_.at(id); }
    const std::vector<RangeSummary>& summaries() const { return summaries_; }
    const std::vector<PublicAction>& observations(int id) const { return observations_.at(id); }
    const std::string& position_of(int id) const { return positions_.at(id); }
    double depth_of(int id) const { return depths_.at(id); }
    double temper_of(int id) const { return tempers_.at(id); }
    // Index of an observation within the seat's list → the chart node that applied to it.
    const std::map<int, std::shared_ptr<const ChartNode>>& chart_nodes(int id) const
    {
        return chart_nodes_.at(id);
    }

    // The first holding whose cumulative probability exceeds p (so never one of probability 0).
    Holding at_quantile(int id, double p) const;
    // One holding per id in `ids` order, or an empty list when two of them share a card.
    std::vector<Holding> draw_joint(Rng& rng) const;

private:
    void finish();

    RangeState state_;
    std::vector<int> ids_;
    std::vector<Holding> combos_;
    std::map<int, std::vector<double>> weights_;
    std::map<int, std::vector<double>> cdfs_;
    std::vector<RangeSummary> summaries_;
    int cursor_ = 0;
    bool ready_ = false;
    std::map<int, std::vector<PublicAction>> observations_;
    std::map<int, std::string> positions_;
    std::map<int, double> depths_;
    std::map<int, double> tempers_;
    std::map<int, std::map<int, std::shared_ptr<const ChartNode>>> chart_nodes_;
    std::map<int, bool> lates_;
    // The distinct boards the observations were made on (one per length, as a hand's boards
    // only grow), so each holding's features are computed once per board, not per observation.
    std::vector<std::vector<Card>> boards_;
};

} // namespace tallowick
