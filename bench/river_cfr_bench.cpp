// The river solver alone on a heads-up spot with both ranges uniform: preparation, a full solve
// at the advisor's iteration targets, and the exploitability reached (% of the pot).

#include "coach/river_cfr.h"
#include "solver_bench.h"

namespace tallowick {
namespace {

testing::HeadsUpSpot river_spot()
{
    testing::HeadsUpSpot spot;
    spot.hole = testing::cards({ "Ac", "Qd" });
    spot.board = testing::cards({ "Ks", "Qh", "7h", "4c", "2s" });
    return spot;
}

void BM_RiverSolve(benchmark::State& state)
{
    const int detail = static_cast<int>(state.range(0));
    testing::solve_benchmark<RiverCfr>(state, river_spot(), detail == 1 ? 2400 : 1200);
}
BENCHMARK(BM_RiverSolve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RiverExploitability(benchmark::State& state)
{
    testing::exploitability_benchmark<RiverCfr>(state, river_spot());
}
BENCHMARK(BM_RiverExploitability)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tallowick

BENCHMARK_MAIN();
