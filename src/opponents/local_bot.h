#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_util.h"
#include "base/rng.h"
#include "opponents/range_model.h"
#include "table/table.h"
#include "table/table_types.h"

namespace tallowick {

// What a computer opponent answers: fold, check, call, or raise to `amount` (a street total).
struct BotAction {
    Action action = Action::Fold;
    Chips amount = 0;

    bool operator==(const BotAction&) const = default;
};

// {"action": …} plus "amount" for a raise.
void to_json(Json& out, const BotAction& action);

// One equity sample of a level-2 decision, kept for the bet-size comparison: the final
// strengths on the completed board (compared only) and each opponent's features on the board
// of the decision.
struct BotSample {
    int own_strength = 0;
    std::vector<int> strengths;
    std::vector<HandFeatures> features;
    double weight = 1.0;
};

// A choice of the preflop chart as the opponent plays it.
struct ChartChoice {
    Action action = Action::Fold;
    Chips amount = 0;
    double frequency = 0.0;
    double ev = 0.0; // chips
};

// The decision policy of one computer seat: a heuristic on top of the range model with three
// levels (how much it computes) and three styles (how often it bets and raises). The advanced
// level also plays the push/fold table and the preflop chart where they apply. Every random
// draw comes from the opponent's own generator, so a seeded opponent shown the same views makes
// the same choices.
class LocalBot {
public:
    static constexpr std::string_view VERSION = "opponent-5";

    // A negative seed seeds the generator from the system's entropy source. Style and level are
    // clamped to 0..2.
    explicit LocalBot(std::int64_t seed = -1, int style = 0, int level = 1);

    // The seat label for the level and style, e.g. "进阶 · 偏激进".
    std::string style_name() const;
    // Marks `seat` of `table` as played by this opponent: its label and its typed level, which
    // the range model and the coach read.
    void label_seat(Table& table, int seat) const;

    // One legal action for the seat to act in `view`, or nothing when its legal set is empty.
    // It never answers an all-in: that is a raise to `max_raise_to` or a call.
    std::optional<BotAction> choose(const View& view);

    int difficulty = 1;
    int style = 0;
    Rng rng;
    // The samples of the last level-2 postflop decision.
    std::vector<BotSample> samples;

    // The pieces of the policy, public so that tests can check each against worked examples.
    bool _chance(double edge, double precision);
    static double _private_draw(std::span<const Card> hole, std::span<const Card> board);
    // Sampled equity of the actor's hand against the opponents still in the hand; `effective`
    // receives the effective sample count when given.
    double _equity(const View& view, double* effective = nullptr);
    // The raise total the level-2 size comparison picks, or 0. A strong hand always takes the
    // best size; a weaker one takes it only at a small frequency.
    Chips _compare_sizes(const View& view, double equity, double realization);
    // Plays a chart strategy; the weights after the style's adjustments are left in `weights`
    // when given.
    BotAction _from_chart(const View& view, const std::vector<ChartChoice>& choices,
        std::vector<double>* weights = nullptr);
    // The chart's weights after this opponent's style has adjusted them, without drawing.
    std::vector<double> _chart_weights(const View& view, const std::vector<ChartChoice>& choices);

private:
    BotAction preflop(const View& view);
    BotAction postflop(const View& view);
    BotAction heuristic_preflop(const View& view);
    double style_shift() const;
    double preflop_shift() const;
    double size_factor() const;
};

} // namespace tallowick
