#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <tbb/parallel_for.h>

#include "cli_io.h"
#include "commands.h"
#include "strategy/pushfold.h"
#include "strategy/solvers/solvers_pushfold.h"
#include "strategy/table_file.h"

namespace tallowick::cli {

namespace {

namespace pf = pushfold_solver;

struct SolveOptions {
    std::string out = "data/pushfold.json";
    std::string equity = "data/preflop-equity.bin";
    double target = 0.0002;
};

constexpr std::string_view VERSION = "pushfold-1";

std::string frequency_text(const std::vector<double>& row)
{
    return strategy_text::encode_frequencies(row, PushfoldTables::SYMBOLS);
}

void run(const SolveOptions& options)
{
    const auto started = std::chrono::steady_clock::now();
    const pf::Matchups matchups = pf::Matchups::from_cache(read_equity_cache(options.equity));

    struct Job {
        int players;
        int depth;
        pf::Solution solution;
        pf::Evaluation stored; // of the frequencies as written, rounded to tenths
        double seconds = 0.0;
    };
    std::vector<Job> jobs;
    for (int n = 2; n <= 6; ++n)
        for (int d = 2; d <= 15; ++d)
            jobs.push_back({ n, d, {}, {}, 0.0 });
    pf::Options solver;
    solver.target = options.target;
    // Tables are independent and each is solved by the same sequence of operations, so the
    // output does not depend on how the work is spread over threads.
    tbb::parallel_for(std::size_t { 0 }, jobs.size(), [&](std::size_t at) {
        Job& job = jobs[at];
        const auto begin = std::chrono::steady_clock::now();
        job.solution = pf::solve(matchups, job.players, job.depth, solver);
        job.stored = pf::evaluate(matchups, pf::quantised(job.solution.profile));
        job.seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    });

    Json positions = Json::object();
    for (int n = 2; n <= 6; ++n)
        positions[std::to_string(n)] = position_names(n);
    Json tables = Json::object();
    double worst = 0.0;
    for (const Job& job : jobs) {
        const pf::Profile stored = pf::quantised(job.solution.profile);
        Json t = Json::object();
        Json push = Json::array();
        Json push_margin = Json::array();
        Json call = Json::array();
        Json call_margin = Json::array();
        for (std::size_t i = 0; i < stored.push.size(); ++i) {
            push.push_back(frequency_text(stored.push[i]));
            push_margin.push_back(strategy_text::encode_hundredths(job.stored.push_margin[i]));
            Json calls = Json::array();
            Json margins = Json::array();
            for (std::size_t c = 0; c < stored.call[i].size(); ++c) {
                calls.push_back(frequency_text(stored.call[i][c]));
                margins.push_back(strategy_text::encode_hundredths(job.stored.call_margin[i][c]));
            }
            call.push_back(std::move(calls));
            call_margin.push_back(std::move(margins));
        }
        t["push"] = std::move(push);
        t["push_margin"] = std::move(push_margin);
        t["call"] = std::move(call);
        t["call_margin"] = std::move(call_margin);
        // Rounded up to the reported precision so the figure never understates the error.
        t["exploitability"] = std::ceil(job.stored.exploitability * 1e5) / 1e5;
        tables[fmt::format("{}/{}", job.players, job.depth)] = std::move(t);
        worst = std::max(worst, job.stored.exploitability);
        std::fprintf(stderr,
            "%d/%-2d  iterations %5d  exploitability %.5f BB (solved %.5f)  %.2f s\n", job.players,
            job.depth, job.solution.iterations, job.stored.exploitability,
            job.solution.evaluation.exploitability, job.seconds);
    }
    write_table_file(options.out, VERSION, std::move(positions), std::move(tables));
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    fmt::print("{} tables, worst exploitability {:.5f} BB, {:.1f} s -> {}\n", jobs.size(), worst,
        seconds, options.out);
}

} // namespace

void add_solve_pushfold_command(CLI::App& app)
{
    auto options = std::make_shared<SolveOptions>();
    CLI::App* cmd = app.add_subcommand("solve-pushfold", "求解 2-6 人、2-15 BB 的全押/弃牌均衡表");
    cmd->add_option("--out", options->out, "输出文件");
    cmd->add_option("--equity", options->equity, "翻牌前胜率缓存");
    cmd->add_option("--target", options->target, "每个子博弈的可剥削度目标（BB）");
    cmd->callback([options] { run(*options); });
}

} // namespace tallowick::cli
