#pragma once

#include <array>
#include <vector>

#include "cards/hand_class.h"
#include "cards/preflop_equity.h"

// The push/fold game behind data/pushfold.json, solved by CFR+ over hand classes.
//
// n players (2..6) each hold d big blinds; blinds are 1/2 and 1 big blind, no ante, chip EV.
// The first player to act with everyone before folded moves all in or folds; facing that
// all-in each later player in turn calls or folds, and once one calls the rest fold. Heads-up
// the game is exact: the caller's hand is drawn with the exact card-removal weights of the
// shover's. With more players, every player after the shover is drawn independently given the
// shover's hand (the removal between two non-shovers and the removal by the seats that folded
// first are ignored), which is what "exact only heads-up" means in the tables.
//
// The game falls apart into one subgame per shover: what happens after order i shoves does not
// change anybody's choices in the subgame of another shover, and reaching it only scales every
// value in it by the chance that the seats before folded. Each subgame is solved on its own.

namespace tallowick::pushfold_solver {

// Showdown data of a game over `classes` hand classes: per ordered class pair the number of
// holding pairs (the chance weight of dealing the two) and the first class's mean equity.
struct Matchups {
    int classes = 0;
    std::vector<double> weight; // [h * classes + j]
    std::vector<double> equity; // [h * classes + j]

    static Matchups from_cache(const PreflopEquity& cache);
};

struct Options {
    double target = 0.001; // stop once a subgame's exploitability (big blinds) is below this
    int max_iterations = 20000; // hard stop per subgame
    int check_every = 50; // iterations between exploitability checks
};

// A strategy profile of one table, per hand class: `push[i][h]` is how often order i moves all
// in with h when everybody before folded, `call[i][k][h]` how often order i + 1 + k calls the
// all-in of order i. Margins are EVs of the aggressive action over folding, in big blinds, not
// counting blinds already posted.
struct Profile {
    int players = 0;
    double depth = 0.0;
    std::vector<std::vector<double>> push;
    std::vector<std::vector<std::vector<double>>> call;
};

struct Evaluation {
    std::vector<std::vector<double>> push_margin;
    std::vector<std::vector<std::vector<double>>> call_margin;
    double exploitability = 0.0; // sum over players of what a best response gains, big blinds
};

struct Solution {
    Profile profile;
    Evaluation evaluation;
    int iterations = 0; // largest subgame iteration count
};

// Blind posted by acting order `order` at a table of `players`.
double blind_of(int players, int order);

Solution solve(const Matchups& m, int players, double depth, const Options& options = {});
// Margins and exploitability of any profile of the table.
Evaluation evaluate(const Matchups& m, const Profile& profile);
// The profile with every frequency rounded to the nearest tenth, as the table file stores it.
Profile quantised(const Profile& profile, int steps = 10);

} // namespace tallowick::pushfold_solver
