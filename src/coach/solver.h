#pragma once

#include <memory>
#include <optional>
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

// One root choice of a solver's tree.
struct RootAction {
    std::string action; // "fold", "call", "check" or "raise"
    Chips amount = 0; // raise-to total for raises, else 0

    bool operator==(const RootAction&) const = default;
};

// A strategy job for one heads-up decision of the user, as the advisor steps it: it first waits
// for both players' ranges, then prepares its tables and tree in slices, then iterates until
// `target` iterations. An unsupported spot is finished at once and its result says why.
class Solver {
public:
    virtual ~Solver() = default;

    virtual bool supported() const = 0;
    virtual bool ready() const = 0;
    virtual int iterations() const = 0;
    virtual int target() const = 0;
    // The opponent's seat id, and whether the solver still waits for the two ranges.
    virtual int opponent() const = 0;
    virtual bool needs_ranges() const = 0;
    // Hands the solver the ranges of the user and the opponent; only the first call counts.
    virtual void set_ranges(RangePair ranges) = 0;
    // One bounded slice of preparation or iteration.
    virtual void step(int batch = 1) = 0;
    // The strategy for the user's holding, or unsupported with a reason; nothing before the
    // first iteration.
    virtual std::optional<Strategy> result() const = 0;

    bool finished() const { return !supported() || iterations() >= target(); }
};

// The solver for the street of `state`: the turn solver on four board cards, else the river
// solver, with the iteration target of the precision `detail` (0 standard, 1 fine).
std::unique_ptr<Solver> make_solver(const PublicState& state, int detail);

} // namespace tallowick
