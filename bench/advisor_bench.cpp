// The coach's analysis jobs on representative decisions, run the way the coach panel runs them
// (step(4) until done). Reports the whole job's compute and, for the solved spots, the solver
// phase alone, its iterations per second and the exploitability reached, as % of the pot.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "coach/advisor.h"
#include "strategy/preflop_chart.h"
#include "strategy/pushfold.h"
#include "table/table.h"
#include "support/decks.h"

namespace tallowick {
namespace {

using testing::deck_with;

using testing::Step;

View spot_view(int seats, int button, const std::vector<std::vector<std::string>>& holes,
    const std::vector<Step>& steps)
{
    Table table(std::vector<Chips>(static_cast<std::size_t>(seats), 1000), 5, 10, 1);
    table.start_hand(button, deck_with(holes, { "Ah", "9d", "4c", "Js", "3s" }));
    for (const Step& s : steps)
        if (!table.act(s.seat, s.action, s.to).empty())
            std::abort();
    if (table.actor() != 0)
        std::abort();
    return table.view_for(0);
}

View preflop_six()
{
    return spot_view(6, 0,
        { { "8c", "8d" }, { "Qh", "Jh" }, { "Kc", "Tc" }, { "5d", "5s" }, { "2c", "7d" },
            { "As", "Kd" } },
        { { 3, "raise", 30 }, { 4, "call" }, { 5, "fold" } });
}

View flop_three()
{
    return spot_view(3, 0, { { "8c", "8d" }, { "Qh", "Jh" }, { "As", "Kd" } },
        { { 0, "call" }, { 1, "call" }, { 2, "check" }, { 1, "check" }, { 2, "raise", 20 } });
}

// Heads-up, seat 1 on the button raises, seat 0 calls; the flop is bet and called.
const std::vector<Step> HEADS_UP_TO_TURN
    = { { 1, "raise", 30 }, { 0, "call" }, { 0, "check" }, { 1, "raise", 40 }, { 0, "call" } };

View turn_heads_up()
{
    return spot_view(2, 1, { { "As", "Kd" }, { "Qh", "Jh" } }, HEADS_UP_TO_TURN);
}

View river_heads_up()
{
    std::vector<Step> steps = HEADS_UP_TO_TURN;
    steps.push_back({ 0, "check" });
    steps.push_back({ 1, "check" });
    return spot_view(2, 1, { { "As", "Kd" }, { "Qh", "Jh" } }, steps);
}

void run_job(benchmark::State& state, View (*make)(), int samples, int detail)
{
    const View view = make();
    double solver_seconds = 0.0;
    double iterations = 0.0;
    double exploitability = 0.0;
    double jobs = 0.0;
    double longest_step = 0.0;
    for (auto _ : state) {
        Advisor job(view, samples, true, detail);
        job.solver_budget_ms = detail == 1 ? 20000 : 6000;
        std::chrono::steady_clock::time_point solver_start {};
        bool solving = false;
        while (!job.is_done()) {
            if (!solving && job.samples() >= job.target()) {
                solving = true;
                solver_start = std::chrono::steady_clock::now();
            }
            const auto before = std::chrono::steady_clock::now();
            job.step(4);
            longest_step = std::max(longest_step,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        }
        const AnalysisResult result = job.result();
        benchmark::DoNotOptimize(result);
        if (solving)
            solver_seconds
                += std::chrono::duration<double>(std::chrono::steady_clock::now() - solver_start)
                       .count();
        const Strategy& strategy = result.analysis->strategy;
        iterations += strategy.iterations.value_or(0);
        exploitability
            += strategy.exploitability.value_or(0.0) / static_cast<double>(view.pot) * 100.0;
        jobs += 1.0;
    }
    state.counters["solver_ms"] = solver_seconds / jobs * 1000.0;
    state.counters["iters_per_s"] = solver_seconds > 0 ? iterations / solver_seconds : 0.0;
    state.counters["expl_pct_pot"] = exploitability / jobs;
    // The longest single step(4): what one call can add to a frame.
    state.counters["max_step_ms"] = longest_step * 1000.0;
}

void BM_CoachPreflopSixSeats(benchmark::State& state)
{
    run_job(state, preflop_six, 1600, 0);
}
void BM_CoachFlopThreeWay(benchmark::State& state)
{
    run_job(state, flop_three, 1600, 0);
}
void BM_CoachTurnHeadsUp(benchmark::State& state)
{
    run_job(state, turn_heads_up, 1600, 0);
}
void BM_CoachRiverHeadsUp(benchmark::State& state)
{
    run_job(state, river_heads_up, 1600, 0);
}
void BM_FineTurnHeadsUp(benchmark::State& state)
{
    run_job(state, turn_heads_up, 2400, 1);
}
void BM_FineRiverHeadsUp(benchmark::State& state)
{
    run_job(state, river_heads_up, 2400, 1);
}

BENCHMARK(BM_CoachPreflopSixSeats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoachFlopThreeWay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoachTurnHeadsUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoachRiverHeadsUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FineTurnHeadsUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FineRiverHeadsUp)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tallowick

BENCHMARK_MAIN();
