#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include <fmt/core.h>
#include <unistd.h>

#include "records/history.h"
#include "training/training_store.h"

namespace {

using namespace tallowick;

constexpr int HANDS = 6000; // distinct stored hands behind the practice questions
constexpr int POINTS = 3; // decision points asked per hand
constexpr int CANDIDATES = 3000;
constexpr std::string_view TODAY = "2026-06-01";

// A stored hand as far as its identifier goes: six seats and a shuffled-looking deck.
Json record_of(int hand)
{
    Json deck = Json::array();
    for (int i = 0; i < 52; ++i)
        deck.push_back((i * 17 + hand) % 52);
    return Json { { "hand", hand }, { "button", hand % 6 }, { "small_blind", 5 },
        { "big_blind", 10 },
        { "starting_stacks", Json::array({ 1000, 1000, 1000, 1000, 1000, 1000 }) },
        { "deck", std::move(deck) } };
}

const std::vector<std::string>& hand_ids()
{
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (int hand = 0; hand < HANDS; ++hand)
            out.push_back(History::hand_id(record_of(hand)));
        return out;
    }();
    return ids;
}

// A full-size profile: the largest number of attempts and remembered decisions a profile may
// hold, spread over several months, every topic text (old names included) and every feedback
// label, with some answers flagged unclear. Built once and shared by the benchmarks.
const Json& large_profile()
{
    static const Json profile = [] {
        constexpr std::array<std::string_view, 7> topics = { "翻前入池", "面对下注", "主动下注",
            "河牌判断", "加注尺度", "跟注犹豫", "诈唬判断" };
        constexpr std::array<std::string_view, 8> labels = { TrainingStore::LABEL_AGREES,
            TrainingStore::LABEL_MIXED, TrainingStore::LABEL_CLOSE, TrainingStore::LABEL_OTHER_SIZE,
            TrainingStore::LABEL_RARE, TrainingStore::LABEL_DIFFERENT,
            TrainingStore::LABEL_DIFFERENT, TrainingStore::LABEL_UNCOVERED };
        const auto& ids = hand_ids();
        Json data = TrainingStore::new_profile();
        Json& attempts = data["attempts"];
        std::uint64_t x = 12345;
        const auto next = [&x] {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<std::size_t>(x >> 33);
        };
        for (std::size_t i = 0; i < TrainingStore::MAX_ATTEMPTS; ++i) {
            const std::size_t day = i * 90 / TrainingStore::MAX_ATTEMPTS;
            const std::string date = fmt::format("2026-{:02}-{:02}T{:02}:{:02}:{:02}", 3 + day / 30,
                1 + day % 30, (i / 3600) % 24, (i / 60) % 60, i % 60);
            attempts.push_back(
                Json { { "id", fmt::format("{:032x}", i) }, { "hand", ids[next() % ids.size()] },
                    { "point", static_cast<std::int64_t>(next() % POINTS) },
                    { "topic", topics[next() % topics.size()] }, { "action", "call" },
                    { "amount", static_cast<std::int64_t>(next() % 2000) },
                    { "feedback", labels[next() % labels.size()] }, { "date", date },
                    { "unclear", next() % 20 == 0 } });
        }
        Json& decisions = data["decisions"];
        for (std::size_t i = 0; i < TrainingStore::MAX_DECISIONS; ++i) {
            const std::string& hand = ids[i % ids.size()];
            const auto point = static_cast<std::int64_t>(i / ids.size());
            decisions[TrainingStore::position_key(hand, point)] = Json { { "hand", hand },
                { "point", point }, { "topic", topics[i % 4] },
                { "verdict", TrainingStore::VERDICT_PENDING }, { "scored", false },
                { "reason", TrainingStore::SUGGESTED_REASON }, { "date", "2026-05-01T12:00:00" } };
        }
        return data;
    }();
    return profile;
}

// Practice questions over the stored hands: about half at positions already answered.
const Json& candidates()
{
    static const Json out = [] {
        constexpr std::array<std::string_view, 4> topics
            = { "翻前入池", "面对下注", "主动下注", "河牌判断" };
        Json list = Json::array();
        for (int i = 0; i < CANDIDATES; ++i)
            list.push_back(Json { { "record", record_of(i * 2) }, { "point", i % POINTS },
                { "topic", topics[static_cast<std::size_t>(i) % topics.size()] } });
        return list;
    }();
    return out;
}

TrainingStore& store()
{
    static TrainingStore store = [] {
        TrainingStore s;
        s.data = large_profile();
        s.generator().seed(7);
        return s;
    }();
    return store;
}

void mastery(benchmark::State& state)
{
    TrainingStore& s = store();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.mastery());
}
BENCHMARK(mastery)->Unit(benchmark::kMillisecond);

void review_due(benchmark::State& state)
{
    TrainingStore& s = store();
    std::size_t due = 0;
    for (auto _ : state) {
        const auto keys = s.review_due(TODAY);
        due = keys.size();
        benchmark::DoNotOptimize(keys.data());
    }
    state.counters["due"] = static_cast<double>(due);
}
BENCHMARK(review_due)->Unit(benchmark::kMillisecond);

// A practice set of five from three thousand questions, every topic.
void pick(benchmark::State& state)
{
    TrainingStore& s = store();
    const Json& list = candidates();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.pick(list, {}, TrainingStore::PICK_COUNT, TODAY));
}
BENCHMARK(pick)->Unit(benchmark::kMillisecond);

void report(benchmark::State& state)
{
    TrainingStore& s = store();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.report());
}
BENCHMARK(report)->Unit(benchmark::kMillisecond);

// The check every loaded profile goes through.
void valid(benchmark::State& state)
{
    const Json& profile = large_profile();
    for (auto _ : state)
        benchmark::DoNotOptimize(TrainingStore::valid(profile));
}
BENCHMARK(valid)->Unit(benchmark::kMillisecond);

// Writing the whole large profile through the atomic writer; bytes per second is file size.
void save_large(benchmark::State& state)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path()
        / fmt::format("tallowick-training-bench-{}", ::getpid());
    {
        TrainingStore s(TrainingStore::profile_path(dir));
        s.data = large_profile();
        for (auto _ : state)
            if (!s.save())
                state.SkipWithError("save failed");
        std::error_code error;
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
            * static_cast<std::int64_t>(std::filesystem::file_size(s.path(), error)));
    }
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
BENCHMARK(save_large)->Unit(benchmark::kMillisecond);

// Reading the large profile back, validation included.
void load_large(benchmark::State& state)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path()
        / fmt::format("tallowick-training-bench-load-{}", ::getpid());
    const std::filesystem::path path = TrainingStore::profile_path(dir);
    {
        TrainingStore s(path);
        s.data = large_profile();
        if (!s.save())
            state.SkipWithError("save failed");
    }
    for (auto _ : state) {
        TrainingStore s(path);
        if (s.load_failed())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(s.data);
    }
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
BENCHMARK(load_large)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
