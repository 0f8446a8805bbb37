// The history list at 1,000, 10,000 and 50,000 stored hands, as its controller runs on the
// interface thread: from a visit's start to the first page filled (from the cache, before the
// folder is compared with it), on a warm cache, after one new hand and without a cache (every
// file read, as on the first visit after the cache was lost), and the longest the
// interface thread was kept busy in one go until the comparison's correction was shown (every
// slice, the filter, the page's reads). What the list must keep: the first page within 150 ms
// at 50,000 hands on a warm cache and no frame over 16 ms.
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/screens/history/history_browser.h"
#include "support/history_folder.h"

namespace {

using namespace tallowick;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// One visit: the time until the page is filled, until the folder has been compared with the
// cache and any correction shown, and the longest single pass of the event loop meanwhile.
struct Visit {
    double first_page_ms = 0;
    double settled_ms = 0;
    double worst_pass_ms = 0;
};

// Each pass of the loop handles every event waiting and is timed whole; between passes the
// thread sleeps a millisecond, so its workers get the processor as they do beside the
// application's loop, which sleeps until an event comes. (The dispatcher's own awake signal is no
// measure: it comes after the events it woke for have been handled.)
Visit visit(app::HistoryBrowser& browser)
{
    Visit out;
    const auto start = Clock::now();
    const auto pass = [&] {
        const auto begun = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        out.worst_pass_ms = std::max(out.worst_pass_ms, ms(Clock::now() - begun));
    };
    browser.show_history();
    out.worst_pass_ms = ms(Clock::now() - start);
    for (pass(); browser.scanning(); pass())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    out.first_page_ms = ms(Clock::now() - start);
    while (browser.scanning() || browser.checking()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pass();
    }
    out.settled_ms = ms(Clock::now() - start);
    return out;
}

void history_visit(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::filesystem::path hands = testing::generated_history(count);
    // 0: nothing changed since the last visit; 1: one hand added; 2: the cache gone.
    const bool one_new = state.range(1) == 1;
    const bool no_cache = state.range(1) == 2;
    const std::filesystem::path extra = hands / testing::file_for(count);
    app::HistoryBrowser browser([&] { return hands; }, [] { return nullptr; });
    std::filesystem::remove(extra);
    visit(browser);
    browser.wait();
    Visit worst;
    double settled = 0;
    for (auto _ : state) {
        if (one_new) {
            state.PauseTiming();
            std::filesystem::remove(extra);
            visit(browser);
            browser.wait();
            std::ofstream(extra) << testing::hand_text(count);
            state.ResumeTiming();
        }
        if (no_cache) {
            state.PauseTiming();
            std::filesystem::remove(hands / std::string(HandIndex::FILE_NAME));
            state.ResumeTiming();
        }
        const Visit seen = visit(browser);
        if (browser.cards().size() != app::HistoryBrowser::PAGE_SIZE)
            state.SkipWithError("the first page was not filled");
        state.SetIterationTime(seen.first_page_ms / 1000);
        settled += seen.settled_ms;
        worst.worst_pass_ms = std::max(worst.worst_pass_ms, seen.worst_pass_ms);
        state.PauseTiming();
        browser.wait();
        state.ResumeTiming();
    }
    std::filesystem::remove(extra);
    state.counters["settled_ms"] = benchmark::Counter(settled, benchmark::Counter::kAvgIterations);
    state.counters["worst_pass_ms"] = worst.worst_pass_ms;
}

// The time reported is the first page's; settled_ms is the mean time until the folder had been
// compared with the cache and any correction shown.
BENCHMARK(history_visit)
    ->ArgsProduct({ { 1'000, 10'000, 50'000 }, { 0, 1, 2 } })
    ->ArgNames({ "hands", "change" })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
