// The summary cache of the stored hands at 1,000, 10,000 and 50,000 history files: building it
// from nothing, showing the history list's first page from the warm cache alone, then comparing
// the folder with it (and opening it warm in one go, as home does), refreshing it after one new
// hand, and the filter with the statistics row over every row. Each folder is generated
// once with the engine (six-seat hands between standard opponents) into a temporary folder and
// reused by later runs. Wall-clock times, since the cost is the file system's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "base/local_time.h"
#include "records/hand_index.h"
#include "support/history_folder.h"

namespace {

using namespace tallowick;
using testing::file_for;
using testing::generated_history;
using testing::hand_text;
using Clock = std::chrono::steady_clock;

constexpr std::size_t PAGE_SIZE = 25;
// The list's own offset, so this benchmark and the list's keep one cache in the shared folders.
const std::int64_t OFFSET = local_utc_offset();

void remove_cache(const std::filesystem::path& hands)
{
    std::filesystem::remove(hands / std::string(HandIndex::FILE_NAME));
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The refresh as the interface runs it: slices of at most 8 files or 3 ms until done.
double refresh_in_slices(HandIndex& index)
{
    Clock::duration worst {};
    while (!index.is_done()) {
        const auto start = Clock::now();
        index.step();
        worst = std::max(worst, Clock::now() - start);
    }
    return ms(worst);
}

// What the list shows first: the matches newest first, the statistics and the page's 25
// files read again for their labels.
std::size_t first_page(const HandIndex& index)
{
    const std::vector<std::string> names = HistoryFilter::select(index.rows(), {}, "2026-06-30");
    benchmark::DoNotOptimize(HistoryFilter::totals(index.rows(), {}, "2026-06-30"));
    std::size_t read = 0;
    for (std::size_t i = 0; i < names.size() && i < PAGE_SIZE; ++i)
        read += History::read_record(index.directory() / names[i]).ok() ? 1 : 0;
    return read;
}

// The list without a cache, as each visit used to be: every file read and summarised, then
// the filter, the statistics and the first page. The figure the cache is measured against.
void uncached_first_page(benchmark::State& state)
{
    const auto hands = generated_history(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<HistorySummary> rows;
        for (const std::string& name : History::files(hands))
            rows.push_back(
                HistoryFilter::summary(History::read_record(hands / name), name, OFFSET));
        const auto names = HistoryFilter::select(rows, {}, "2026-06-30");
        benchmark::DoNotOptimize(HistoryFilter::totals(rows, {}, "2026-06-30"));
        for (std::size_t i = 0; i < names.size() && i < PAGE_SIZE; ++i)
            benchmark::DoNotOptimize(History::read_record(hands / names[i]));
    }
}

void cold_build(benchmark::State& state)
{
    const auto hands = generated_history(static_cast<std::size_t>(state.range(0)));
    double worst = 0;
    for (auto _ : state) {
        remove_cache(hands);
        HandIndex index = HandIndex::open(hands, OFFSET);
        worst = std::max(worst, refresh_in_slices(index));
        if (index.save())
            state.SkipWithError("the cache could not be written");
    }
    state.counters["worst_slice_ms"] = worst;
}

// The same refresh as the list's and the practice scan's workers run it, on several threads.
void cold_build_on_threads(benchmark::State& state)
{
    const auto hands = generated_history(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        remove_cache(hands);
        HandIndex index = HandIndex::open(hands, OFFSET);
        index.finish_on_threads();
        if (index.save())
            state.SkipWithError("the cache could not be written");
    }
}

// The generated folder of the benchmark's size, its cache complete.
std::filesystem::path warm_history(const benchmark::State& state)
{
    const auto hands = generated_history(static_cast<std::size_t>(state.range(0)));
    HandIndex built = HandIndex::open(hands, OFFSET);
    built.finish();
    built.save();
    return hands;
}

void warm_first_page(benchmark::State& state)
{
    const auto hands = warm_history(state);
    for (auto _ : state) {
        // As the list does it: the cache read while the folder's names are listed.
        std::optional<std::vector<HandIndex::Cached>> cached;
        std::thread reader([&] { cached = HandIndex::read_cache(hands, OFFSET); });
        const std::vector<std::string> names = History::files(hands);
        reader.join();
        if (!cached || cached->size() != names.size()) {
            state.SkipWithError("the warm cache was not read");
            break;
        }
        const HandIndex shown = HandIndex::from_cache(hands, OFFSET, std::move(*cached));
        if (first_page(shown) != PAGE_SIZE)
            state.SkipWithError("the first page was not filled");
    }
}

// The comparison that follows the first page: the folder listed and stamped, matched with the
// cache already read, every file still the same.
void warm_check(benchmark::State& state)
{
    const auto hands = warm_history(state);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<std::vector<HandIndex::Cached>> cached = HandIndex::read_cache(hands, OFFSET);
        state.ResumeTiming();
        const HandIndex index = HandIndex::open(hands, OFFSET, std::move(cached));
        if (!index.cache_loaded() || index.changed())
            state.SkipWithError("the warm cache was not used");
    }
}

// Opening with the cache read beside the listing, as home and the practice scan do.
void warm_open(benchmark::State& state)
{
    const auto hands = warm_history(state);
    for (auto _ : state) {
        const HandIndex index = HandIndex::open(hands, OFFSET);
        if (!index.cache_loaded() || index.changed())
            state.SkipWithError("the warm cache was not used");
    }
}

void refresh_after_one_new(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto hands = generated_history(count);
    const std::filesystem::path extra = hands / file_for(count);
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(extra);
        HandIndex built = HandIndex::open(hands, OFFSET);
        built.finish();
        built.save();
        write_file_atomically(extra, hand_text(count));
        state.ResumeTiming();
        HandIndex index = HandIndex::open(hands, OFFSET);
        if (index.done() + 1 != index.total())
            state.SkipWithError("more than the new file was read");
        worst = std::max(worst, refresh_in_slices(index));
        index.save();
    }
    std::filesystem::remove(extra);
    state.counters["worst_slice_ms"] = worst;
}

// Filters over every row on the interface thread: all rows newest first, six-seat hands won
// at showdown by largest pot, and a text search by biggest loss.
void select_and_statistics(benchmark::State& state)
{
    const auto hands = generated_history(static_cast<std::size_t>(state.range(0)));
    HandIndex index = HandIndex::open(hands, OFFSET);
    index.finish();
    index.save();
    std::vector<HistoryFilters> sheets(3);
    sheets[1].players = 6;
    sheets[1].result = 1;
    sheets[1].ending = 1;
    sheets[1].sort = 1;
    sheets[2].query = "tw-";
    sheets[2].days = 90;
    sheets[2].sort = 2;
    for (auto _ : state)
        for (const HistoryFilters& filters : sheets) {
            benchmark::DoNotOptimize(HistoryFilter::select(index.rows(), filters, "2026-06-30"));
            benchmark::DoNotOptimize(HistoryFilter::totals(index.rows(), filters, "2026-06-30"));
        }
}

void sizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(uncached_first_page)->Apply(sizes)->Iterations(1);
BENCHMARK(cold_build)->Apply(sizes)->Iterations(1);
BENCHMARK(cold_build_on_threads)->Apply(sizes)->Iterations(1);
BENCHMARK(warm_first_page)->Apply(sizes);
BENCHMARK(warm_check)->Apply(sizes);
BENCHMARK(warm_open)->Apply(sizes);
BENCHMARK(refresh_after_one_new)->Apply(sizes);
BENCHMARK(select_and_statistics)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
