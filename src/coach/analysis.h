#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_util.h"
#include "table/public_actions.h"
#include "table/table_types.h"

// The shapes the decision analysis shares: the public state of one decision (what the advisor,
// the solvers and the teaching text read instead of a full view), the strategy dictionary every
// strategy source answers with, and the analysis the advisor job returns. Each has a JSON form
// with the keys the review cache, the training store and the command line read.

namespace tallowick {

// One seat of a public state: money and status copied from the view, plus the two flags that
// tell the range model how the seat's level (the seat's typed level, never its label) plays.
struct PublicSeat {
    int id = 0;
    Chips stack = 0;
    Chips street_bet = 0;
    Chips total_bet = 0;
    bool in_hand = false;
    bool folded = false;
    bool loose = false; // the seat plays the lowest level ("入门")
    bool charted = false; // the highest level ("进阶"), which opens from the preflop chart

    bool operator==(const PublicSeat&) const = default;
};

// The advisor's reduced view of one decision of seat 0: nothing that the user could not see,
// and nothing (names, hand number, results) that does not change the analysis.
struct PublicState {
    std::vector<PublicSeat> seats;
    std::vector<Card> hole;
    std::vector<Card> board;
    Phase phase = Phase::Idle;
    int actor = -1;
    Chips big_blind = 0;
    Chips pot = 0;
    Chips current_bet = 0;
    Legal legal;
    int button = 0;
    std::vector<PublicAction> actions;
    std::string model;
    std::string solver_version;

    bool operator==(const PublicState&) const = default;
};

void to_json(Json& out, const PublicState& state);

// One choice of a strategy: the action, its raise-to total (0 unless a raise), how often it is
// taken and, when the source knows it, its value in chips.
struct StrategyEntry {
    std::string action; // "fold", "check", "call" or "raise"
    Chips amount = 0;
    double frequency = 0.0;
    std::optional<double> ev;

    bool operator==(const StrategyEntry&) const = default;
};

// The common answer of the push/fold table, the preflop chart and the two solvers. A source
// without an answer for a spot gives `supported` false and its reason. Keys a source does not
// report stay unset and are left out of the JSON form; a supported strategy without `kind` is
// the river solver's.
struct Strategy {
    bool supported = false;
    std::string kind; // "pushfold", "preflop", "turn" or empty
    std::string scope;
    std::optional<bool> converged;
    std::vector<StrategyEntry> frequencies;
    std::optional<double> exploitability;
    std::optional<double> tolerance;
    std::string reason;
    // Solver details.
    std::optional<int> iterations;
    std::optional<int> bucket;
    std::optional<int> range_samples;
    std::optional<int> rivers;
    std::optional<int> nodes;
    std::optional<int> buckets;
    std::optional<int> precision;
    std::optional<int> aggression_limit;
    std::string version;
    std::optional<bool> facing_bet;
    // Set by the advisor: a solver still preparing, a budget that ran out.
    std::optional<bool> preparing;
    bool budget_limited = false;
    // The starting-hand tables' description of the spot they matched (null otherwise).
    Json spot;

    bool is_converged() const { return supported && converged.value_or(false); }
    bool operator==(const Strategy&) const = default;
};

void to_json(Json& out, const StrategyEntry& entry);
void to_json(Json& out, const Strategy& strategy);
// Reads a strategy dictionary as the tables and stored analyses write it. Nothing for an empty
// or malformed dictionary; keys it does not know are ignored.
std::optional<Strategy> strategy_from_json(const Json& in);

// What the advisor concludes about one decision: sampled equity and chip return against the
// opponents' ranges, the price of a call, the suggestion with its reason, and the strategy source
// that was consulted.
struct Analysis {
    double equity = 0.0;
    double win = 0.0;
    double tie = 0.0;
    double pot_equity = 0.0;
    Chips cost = 0;
    Chips eligible_pot = 0;
    double odds = 0.0;
    double call_ev = 0.0;
    double ev_error = 0.0;
    int samples = 0;
    int opponents = 0;
    std::string action; // "fold", "check", "call" or "raise"
    Chips amount = 0;
    std::string reason;
    Json ranges = Json::array(); // the range model's per-opponent summaries
    Strategy strategy;
    std::string model;
    double acceptance = 0.0;
    double equity_error = 0.0;

    bool operator==(const Analysis&) const = default;
};

void to_json(Json& out, const Analysis& analysis);
// Reads a stored analysis; nothing when a required key is missing or mistyped.
std::optional<Analysis> analysis_from_json(const Json& in);

// The outcome of an advisor job at any moment: an error text, nothing yet, or the analysis.
struct AnalysisResult {
    std::string error;
    std::optional<Analysis> analysis;

    bool failed() const { return !error.empty(); }
};

// {"error": …}, {} or the analysis.
void to_json(Json& out, const AnalysisResult& result);

} // namespace tallowick
