#pragma once

// Heads-up spots and ranges for the solvers' tests and benchmarks. Free of any test framework.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "cards/hand_class.h"
#include "coach/solver.h"
#include "support/decks.h"

namespace tallowick::testing {

// A decision of seat 0 with seat 1 the only other live player, on the street the board's size
// names. Heads-up the button posts the small blind and acts last after the flop.
struct HeadsUpSpot {
    Chips pot = 200;
    Chips hero_stack = 900;
    Chips villain_stack = 900;
    Chips hero_bet = 0;
    Chips villain_bet = 0;
    Chips min_raise_to = 10;
    int button = 0;
    bool villain_checked = false;
    std::vector<Card> board;
    std::vector<Card> hole = cards({ "Ac", "Ad" });

    PublicState state() const
    {
        PublicState s;
        s.seats = {
            { 0, hero_stack, hero_bet, 100 + hero_bet, true, false },
            { 1, villain_stack, villain_bet, 100 + villain_bet, true, false },
        };
        s.hole = hole;
        s.board = board;
        s.phase = board.size() == 5 ? Phase::River : Phase::Turn;
        s.actor = 0;
        s.big_blind = 10;
        s.pot = pot;
        s.current_bet = std::max(hero_bet, villain_bet);
        s.button = button;
        const Chips due = villain_bet - hero_bet;
        s.legal.valid = true;
        s.legal.fold = due > 0;
        s.legal.check = due == 0;
        s.legal.call = due > 0;
        s.legal.call_amount = std::min(due, hero_stack);
        s.legal.to_call = due;
        s.legal.raise = hero_stack > due;
        s.legal.min_raise_to = min_raise_to;
        s.legal.max_raise_to = hero_bet + hero_stack;
        if (villain_checked) {
            PublicAction check;
            check.seat = 1;
            check.action = Action::Check;
            check.board = board;
            check.pot = pot;
            s.actions.push_back(check);
        }
        return s;
    }
};

// Every holding that misses the board, uniform for both players.
inline RangePair uniform_ranges(const std::vector<Card>& board)
{
    RangePair ranges;
    for (const auto& [a, b] : hand_class::combos()) {
        if (std::find(board.begin(), board.end(), a) != board.end()
            || std::find(board.begin(), board.end(), b) != board.end())
            continue;
        ranges.combos.emplace_back(a, b);
        ranges.hero.push_back(1.0);
        ranges.villain.push_back(1.0);
    }
    return ranges;
}

// Hands over the ranges and steps until the tables and tree are ready (or the spot turns out
// unsupported).
inline void prepare(Solver& solver, RangePair ranges)
{
    solver.set_ranges(std::move(ranges));
    for (int guard = 0; guard < 10000 && !solver.ready() && solver.supported(); ++guard)
        solver.step();
}

// Steps until the iteration target.
inline void run(Solver& solver)
{
    for (int guard = 0; guard < 10'000'000 && solver.iterations() < solver.target(); ++guard)
        solver.step();
}

// The solver's exploitability after each of the given iteration counts, stepping on between
// them. `Cfr` is a concrete solver with exploitability().
template <typename Cfr>
std::vector<double> exploitability_at(Cfr& solver, std::initializer_list<int> checkpoints)
{
    std::vector<double> measured;
    for (int checkpoint : checkpoints) {
        while (solver.iterations() < checkpoint)
            solver.step();
        measured.push_back(solver.exploitability());
    }
    return measured;
}

} // namespace tallowick::testing
