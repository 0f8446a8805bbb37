#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <tbb/parallel_for.h>

#include "cli_io.h"
#include "commands.h"
#include "strategy/pushfold.h"
#include "strategy/solvers/solvers_pushfold.h"

namespace tallowick::cli {

namespace {

namespace pf = pushfold_solver;

struct SolveOptions {
    std::string out = "data/pushfold.json";
    std::string equity = "data/preflop-equity.bin";
    double target = 0.0002;
};

constexpr std::string_view VERSION = "pushfold-1";

// Position names by acting order, consistent with the seat names the range model uses.
const std::vector<std::vector<std::string>>& position_names()
{
    static const std::vector<std::vector<std::string>> names = {
        { "BTN/SB", "BB" },
        { "BTN", "SB", "BB" },
        { "CO", "BTN", "SB", "BB" },
        { "UTG", "CO", "BTN", "SB", "BB" },
        { "UTG", "HJ", "CO", "BTN", "SB", "BB" },
    };
    return names;
}

std::string frequency_text(const std::vector<double>& row)
{
    std::vector<std::uint8_t> places;
    for (double f : row)
        places.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0, 1.0) * 10.0)));
    return strategy_text::encode_symbols(places, PushfoldTables::SYMBOLS);
}

std::string margin_text(const std::vector<double>& row)
{
    std::vector<std::int32_t> values;
    for (double v : row)
        values.push_back(static_cast<std::int32_t>(std::lround(v * 100.0)));
    return strategy_text::encode_integers(values);
}

void refuse(const std::string& message)
{
    print_error(Json { { "error", message } });
    throw CLI::RuntimeError(1);
}

bool write_atomically(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

void run(const SolveOptions& options)
{
    const auto started = std::chrono::steady_clock::now();
    const auto cache = PreflopEquity::load(options.equity);
    if (!cache)
        refuse("无法读取胜率缓存：" + options.equity + "（先运行 build-equity-cache）");
    const pf::Matchups matchups = pf::Matchups::from_cache(*cache);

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
        positions[std::to_string(n)] = position_names()[static_cast<std::size_t>(n - 2)];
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
            push_margin.push_back(margin_text(job.stored.push_margin[i]));
            Json calls = Json::array();
            Json margins = Json::array();
            for (std::size_t c = 0; c < stored.call[i].size(); ++c) {
                calls.push_back(frequency_text(stored.call[i][c]));
                margins.push_back(margin_text(job.stored.call_margin[i][c]));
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
    Json document = Json::object();
    document["version"] = VERSION;
    document["positions"] = std::move(positions);
    document["tables"] = std::move(tables);
    if (!write_atomically(options.out, document.dump(1) + "\n"))
        refuse("无法写入文件：" + options.out);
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
