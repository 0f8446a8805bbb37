#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <tbb/parallel_for.h>

#include "cli_io.h"
#include "commands.h"
#include "strategy/preflop_chart.h"
#include "strategy/pushfold.h"
#include "strategy/solvers/solvers_preflop.h"
#include "strategy/table_file.h"

namespace tallowick::cli {

namespace {

namespace ps = preflop_solver;

struct SolveOptions {
    std::string out = "data/preflop.json";
    std::string equity = "data/preflop-equity.bin";
    int iterations = 4000;
    double target = 0.001;
};

constexpr std::string_view VERSION = "preflop-1";

Json action(const char* name, double to = -1.0)
{
    Json a = Json::object();
    a["action"] = name;
    if (to >= 0.0)
        a["to"] = to;
    return a;
}

// One node of the file: the choices, and per choice a frequency text and an EV text.
Json node(const std::string& label, const std::string& player, Json actions,
    const ps::NodeStrategy& strategy, const ps::NodeStrategy& values)
{
    Json out = Json::object();
    out["label"] = label;
    out["player"] = player;
    const std::size_t count = actions.size();
    out["actions"] = std::move(actions);
    out["frequency"] = Json::array();
    out["ev"] = Json::array();
    for (std::size_t a = 0; a < count; ++a) {
        std::vector<double> frequencies;
        std::vector<double> evs;
        for (std::size_t h = 0; h < strategy.size(); ++h) {
            frequencies.push_back(strategy[h][a]);
            evs.push_back(values[h][a]);
        }
        out["frequency"].push_back(
            strategy_text::encode_frequencies(frequencies, ChartTables::DIGITS));
        out["ev"].push_back(strategy_text::encode_hundredths(evs));
    }
    return out;
}

void run(const SolveOptions& options)
{
    const auto started = std::chrono::steady_clock::now();
    const ps::Matchups matchups = ps::Matchups::from_cache(read_equity_cache(options.equity));
    struct Job {
        int players;
        ps::Solution solution;
        ps::Profile stored;
        ps::Evaluation evaluation;
        double seconds = 0.0;
    };
    std::vector<Job> jobs;
    for (int n = 2; n <= 6; ++n)
        jobs.push_back({ n, {}, {}, {}, 0.0 });
    ps::Options solver;
    solver.iterations = options.iterations;
    solver.target = options.target;
    tbb::parallel_for(std::size_t { 0 }, jobs.size(), [&](std::size_t at) {
        Job& job = jobs[at];
        const auto begin = std::chrono::steady_clock::now();
        job.solution = ps::solve(matchups, job.players, solver);
        job.stored = ps::quantised(job.solution.profile);
        job.evaluation = ps::evaluate(matchups, job.stored);
        job.seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    });

    Json positions = Json::object();
    Json tables = Json::object();
    double worst = 0.0;
    for (const Job& job : jobs) {
        const int n = job.players;
        const std::vector<std::string>& names = position_names(n);
        positions[std::to_string(n)] = names;
        Json nodes = Json::array();
        for (int o = 0; o < n - 1; ++o) {
            const auto& s = job.stored.subgames[static_cast<std::size_t>(o)];
            const auto& v = job.evaluation.values[static_cast<std::size_t>(o)];
            const std::string& po = names[static_cast<std::size_t>(o)];
            const ps::Sizes open = ps::sizes_for(n, o, n - 1);
            nodes.push_back(node(po + "-open", po,
                Json::array({ action("fold"), action("raise", open.open) }), s.open, v.open));
            for (std::size_t r = 0; r < s.vs.size(); ++r) {
                const int j = o + 1 + static_cast<int>(r);
                const std::string& pj = names[static_cast<std::size_t>(j)];
                const ps::Sizes z = ps::sizes_for(n, o, j);
                const std::string war = po + "-" + pj + "-";
                nodes.push_back(node(pj + "-vs-" + po, pj,
                    Json::array({ action("fold"), action("call"), action("raise", z.three_bet) }),
                    s.vs[r], v.vs[r]));
                nodes.push_back(node(war + "1", po,
                    Json::array({ action("fold"), action("call"), action("raise", z.four_bet) }),
                    s.one[r], v.one[r]));
                nodes.push_back(node(war + "2", pj,
                    Json::array({ action("fold"), action("call"), action("raise", ps::STACK) }),
                    s.two[r], v.two[r]));
                nodes.push_back(node(war + "jam", po,
                    Json::array({ action("fold"), action("call") }), s.jam[r], v.jam[r]));
            }
        }
        Json table = Json::object();
        table["exploitability"] = std::ceil(job.evaluation.exploitability * 1e4) / 1e4;
        table["nodes"] = std::move(nodes);
        tables[std::to_string(n)] = std::move(table);
        worst = std::max(worst, job.evaluation.exploitability);
        std::fprintf(stderr,
            "%d players  iterations %5d  exploitability %.4f BB (solved %.4f)  %.1f s\n", n,
            job.solution.iterations, job.evaluation.exploitability,
            job.solution.evaluation.exploitability, job.seconds);
    }
    write_table_file(options.out, VERSION, std::move(positions), std::move(tables));
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    fmt::print(
        "5 tables, worst exploitability {:.4f} BB, {:.1f} s -> {}\n", worst, seconds, options.out);
}

} // namespace

void add_solve_preflop_command(CLI::App& app)
{
    auto options = std::make_shared<SolveOptions>();
    CLI::App* cmd = app.add_subcommand("solve-preflop", "求解 2-6 人 100 BB 的简化翻牌前博弈");
    cmd->add_option("--out", options->out, "输出文件");
    cmd->add_option("--equity", options->equity, "翻牌前胜率缓存");
    cmd->add_option("--iterations", options->iterations, "每个子博弈最多的迭代次数");
    cmd->add_option("--target", options->target, "每个子博弈的可剥削度目标（BB）");
    cmd->callback([options] { run(*options); });
}

} // namespace tallowick::cli
