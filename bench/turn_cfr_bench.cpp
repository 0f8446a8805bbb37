// The turn solver alone on a heads-up spot with both ranges uniform: preparation, a full solve
// at the advisor's iteration targets, and the exploitability reached (% of the pot).

#include "coach/turn_cfr.h"
#include "solver_bench.h"

namespace tallowick {
namespace {

testing::HeadsUpSpot turn_spot()
{
    testing::HeadsUpSpot spot;
    spot.hole = testing::cards({ "Ac", "Qd" });
    spot.board = testing::cards({ "Ks", "Qh", "7h", "4c" });
    return spot;
}

void BM_TurnSolve(benchmark::State& state)
{
    const int detail = static_cast<int>(state.range(0));
    testing::solve_benchmark<TurnCfr>(state, turn_spot(), detail == 1 ? 1200 : 600);
}
BENCHMARK(BM_TurnSolve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TurnExploitability(benchmark::State& state)
{
    testing::exploitability_benchmark<TurnCfr>(state, turn_spot());
}
BENCHMARK(BM_TurnExploitability)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tallowick

BENCHMARK_MAIN();
