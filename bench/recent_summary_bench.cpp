// The home screen's recent summary: listing the history folder and reading, checking and
// summarising its 30 newest hands. The argument is how many hands the folder holds; only the
// 30 newest are read, but the listing sees them all.
#include <benchmark/benchmark.h>

#include "support/history_fixtures.h"
#include "support/storage_fixtures.h"
#include "training/recent_summary.h"

namespace {

void BM_RecentSummary(benchmark::State& state)
{
    tallowick::testing::TempDir dir;
    const int files = static_cast<int>(state.range(0));
    const tallowick::Json won = tallowick::testing::finished_hand(true, "2026-03-13 10:00:00");
    const tallowick::Json lost = tallowick::testing::finished_hand(false, "2026-03-12 10:00:00");
    for (int number = 1; number <= files; ++number)
        tallowick::testing::store_hand(dir.path(), number, number % 3 ? won : lost);
    for (auto _ : state) {
        const tallowick::RecentSummary summary = tallowick::RecentSummary::scan_history(dir.path());
        benchmark::DoNotOptimize(summary.hands);
    }
}

} // namespace

BENCHMARK(BM_RecentSummary)->Arg(30)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
