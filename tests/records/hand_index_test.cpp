#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "base/file_read.h"
#include "records/hand_index.h"
#include "support/history_fixtures.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

using testing::finished_hand;
using testing::store_hand;
using testing::TempDir;

constexpr std::int64_t OFFSET = 28'800;

std::string name_of(int number)
{
    return History::file_name("1700000000-1", number);
}

// What summarising every listed file afresh gives, newest first.
std::vector<HistorySummary> fresh_rows(const std::filesystem::path& hands)
{
    std::vector<HistorySummary> rows;
    for (const std::string& name : History::files(hands))
        rows.push_back(HistoryFilter::summary(History::read_record(hands / name), name, OFFSET));
    return rows;
}

HandIndex refreshed(const std::filesystem::path& hands)
{
    HandIndex index = HandIndex::open(hands, OFFSET);
    index.finish();
    EXPECT_FALSE(index.save());
    return index;
}

// Three hands, one of them damaged, summarised once and cached.
class HandIndexTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path hands = dir / "hands";

    void SetUp() override
    {
        store_hand(hands, 1, finished_hand(true, "2026-03-12 10:00:00"));
        store_hand(hands, 2, finished_hand(false, "2026-03-13 10:00:00"));
        testing::write_bytes(hands / name_of(3), "{ not json");
        refreshed(hands);
    }

    std::string cache_text() const
    {
        return *read_whole_file(hands / std::string(HandIndex::FILE_NAME), HandIndex::MAX_BYTES);
    }
};

// Reading on several threads gives what reading one file after another gives, newest first a
// batch at a time, and it stops between batches when told to.
TEST(HandIndexThreads, ReadEveryWaitingFileAsFinishDoesAndStopBetweenBatches)
{
    TempDir dir;
    const std::filesystem::path hands = dir / "hands";
    constexpr int HANDS = 1100;
    for (int number = 1; number < HANDS; ++number)
        store_hand(hands, number, finished_hand(number % 3 == 0, "2026-03-12 10:00:00", number));
    testing::write_bytes(hands / name_of(HANDS), "{ not json");
    HandIndex one_by_one = HandIndex::open(hands, OFFSET);
    one_by_one.finish();

    std::vector<std::size_t> told;
    std::atomic<bool> stop = false;
    HandIndex index = HandIndex::open(hands, OFFSET);
    index.finish_on_threads(
        [&](std::size_t done) {
            told.push_back(done);
            stop = true;
        },
        &stop);
    EXPECT_EQ(told, std::vector<std::size_t> { 512 });
    EXPECT_FALSE(index.is_done());
    EXPECT_EQ(index.rows()[0], one_by_one.rows()[0]);
    EXPECT_FALSE(index.rows()[0].valid_result);
    EXPECT_EQ(index.rows()[511], one_by_one.rows()[511]);
    EXPECT_NE(index.rows()[512], one_by_one.rows()[512]);

    stop = false;
    told.clear();
    index.finish_on_threads([&](std::size_t done) { told.push_back(done); }, &stop);
    EXPECT_EQ(told, (std::vector<std::size_t> { 1024, HANDS }));
    EXPECT_TRUE(index.is_done());
    EXPECT_EQ(index.rows(), one_by_one.rows());
    EXPECT_EQ(index.decisions(), one_by_one.decisions());
    EXPECT_FALSE(index.save());
    EXPECT_EQ(HandIndex::open(hands, OFFSET).rows(), one_by_one.rows());

    // A cache of megabytes, read in place without a copy, parses as its parts do: its entries
    // repeated, in order.
    const std::string cache
        = *read_whole_file(hands / std::string(HandIndex::FILE_NAME), HandIndex::MAX_BYTES);
    const std::size_t open = cache.find("\"entries\":[") + 11;
    const std::size_t close = cache.rfind("]}");
    const std::string entries = cache.substr(open, close - open);
    std::string large = cache.substr(0, open) + entries;
    constexpr int COPIES = 30;
    for (int copy = 1; copy < COPIES; ++copy)
        large += "," + entries;
    large += cache.substr(close);
    ASSERT_GT(large.size(), std::size_t(5) << 20);
    const auto small = HandIndex::parse(cache, OFFSET);
    const auto parsed = HandIndex::parse(large, OFFSET);
    ASSERT_TRUE(small && parsed);
    ASSERT_EQ(parsed->size(), COPIES * small->size());
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        const HandIndex::Cached& expected = (*small)[i % small->size()];
        ASSERT_EQ((*parsed)[i].row, expected.row) << i;
        ASSERT_EQ((*parsed)[i].decisions, expected.decisions) << i;
        ASSERT_EQ((*parsed)[i].stamp, expected.stamp) << i;
    }
}

TEST_F(HandIndexTest, AWarmCacheGivesTheRowsWithoutReadingAnyFile)
{
    const HandIndex index = HandIndex::open(hands, OFFSET);
    EXPECT_TRUE(index.cache_loaded());
    EXPECT_TRUE(index.is_done());
    EXPECT_FALSE(index.changed());
    EXPECT_EQ(index.done(), 3u);
    EXPECT_EQ(index.rows(), fresh_rows(hands));
    EXPECT_EQ(index.rows()[0].file, name_of(3));
    EXPECT_FALSE(index.rows()[0].valid_result);
    EXPECT_TRUE(index.rows()[1].valid_result);
    // The cache itself is not a hand.
    EXPECT_EQ(History::files(hands).size(), 3u);
}

TEST_F(HandIndexTest, RefreshReadsOnlyNewAndChangedFilesAndDropsRemovedOnes)
{
    store_hand(hands, 4, finished_hand(true, "2026-03-14 10:00:00"));
    store_hand(hands, 5, finished_hand(true, "2026-03-14 11:00:00"));
    std::filesystem::remove(hands / name_of(1));
    // The damaged file is replaced by a valid hand of another size.
    std::filesystem::remove(hands / name_of(3));
    store_hand(hands, 3, finished_hand(true, "2026-03-13 12:00:00"));

    HandIndex index = HandIndex::open(hands, OFFSET);
    EXPECT_TRUE(index.cache_loaded());
    EXPECT_EQ(index.total(), 4u);
    EXPECT_EQ(index.done(), 1u);
    index.step(2, std::chrono::hours(1));
    EXPECT_EQ(index.done(), 3u);
    EXPECT_FALSE(index.is_done());
    index.step();
    EXPECT_TRUE(index.is_done());
    EXPECT_EQ(index.rows(), fresh_rows(hands));
    EXPECT_TRUE(index.changed());
    EXPECT_FALSE(index.save());
    EXPECT_EQ(HandIndex::open(hands, OFFSET).rows(), fresh_rows(hands));
    EXPECT_FALSE(HandIndex::open(hands, OFFSET).changed());
}

TEST_F(HandIndexTest, TheCacheAloneGivesItsRowsAtOnceAndOpenThenCorrectsThem)
{
    std::optional<std::vector<HandIndex::Cached>> cached = HandIndex::read_cache(hands, OFFSET);
    ASSERT_TRUE(cached);
    const HandIndex shown = HandIndex::from_cache(hands, OFFSET, *cached);
    EXPECT_TRUE(shown.is_done());
    EXPECT_FALSE(shown.changed());
    EXPECT_EQ(shown.rows(), fresh_rows(hands));
    EXPECT_EQ(shown.decisions(), HandIndex::open(hands, OFFSET).decisions());
    // What it shows, compared with the unchanged folder, needs no correction.
    EXPECT_FALSE(HandIndex::open(hands, OFFSET, shown.entries()).changed());

    // The folder moves on after the cache was read: the rows shown stay as they were, and
    // open, given the same read, finds the difference.
    std::filesystem::remove(hands / name_of(2));
    store_hand(hands, 4, finished_hand(true, "2026-03-14 10:00:00"));
    EXPECT_EQ(shown.total(), 3u);
    HandIndex index = HandIndex::open(hands, OFFSET, std::move(cached));
    EXPECT_TRUE(index.cache_loaded());
    EXPECT_TRUE(index.changed());
    EXPECT_EQ(index.done(), 2u);
    index.finish();
    EXPECT_EQ(index.rows(), fresh_rows(hands));

    // Without a cache there is nothing to show first, and open reads every file.
    std::filesystem::remove(hands / std::string(HandIndex::FILE_NAME));
    EXPECT_FALSE(HandIndex::read_cache(hands, OFFSET));
    EXPECT_EQ(HandIndex::open(hands, OFFSET, std::nullopt).done(), 0u);
}

TEST_F(HandIndexTest, ASliceStopsAtItsBudgetButReadsOneFileAtLeast)
{
    std::filesystem::remove(hands / std::string(HandIndex::FILE_NAME));
    HandIndex index = HandIndex::open(hands, OFFSET);
    EXPECT_EQ(index.done(), 0u);
    index.step(8, std::chrono::nanoseconds(0));
    EXPECT_EQ(index.done(), 1u);
    index.finish_newest(2);
    EXPECT_EQ(index.done(), 2u);
    const std::vector<HistorySummary> fresh = fresh_rows(hands);
    EXPECT_EQ(std::vector<HistorySummary>(index.rows().begin(), index.rows().begin() + 2),
        std::vector<HistorySummary>(fresh.begin(), fresh.begin() + 2));
    // Only final rows are cached: the next open reads the third file again.
    EXPECT_FALSE(index.save());
    EXPECT_EQ(HandIndex::open(hands, OFFSET).done(), 2u);
}

TEST_F(HandIndexTest, ADamagedOrStaleCacheIsRebuiltNeverTrusted)
{
    const std::string good = cache_text();
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::size_t entry = good.find("\n[") + 1;
    const std::string first_entry = good.substr(entry, good.find(']', entry) - entry + 1);
    const std::vector<std::pair<const char*, std::string>> cases {
        { "truncated", good.substr(0, good.size() / 2) },
        { "not json", "garbage" },
        { "another version", replaced("\"version\":2", "\"version\":1") },
        { "another format", replaced("tallowick-hand-index", "something-else") },
        { "another time zone", replaced("\"utc_offset\":28800", "\"utc_offset\":0") },
        { "a fractional seat count", replaced(",2,", ",2.5,") },
        { "a malformed identifier", replaced(",\"TW-", ",\"X") },
        { "a negative size", replaced("0001.json\",", "0001.json\",-") },
        { "a path for a name", replaced("\"1700000000-1-0001.json\"", "\"../x.json\"") },
        { "a duplicated entry", replaced("]}\n", "," + first_entry + "]}\n") },
        { "a missing field", replaced("\"entries\"", "\"rows\"") },
        { "decisions of a hand that did not replay", replaced(",[]]", ",[3]]") },
        { "a decision that is not a number", replaced(",[]]", ",[\"3\"]]") },
    };
    for (const auto& [what, text] : cases) {
        testing::write_bytes(hands / std::string(HandIndex::FILE_NAME), text);
        EXPECT_FALSE(HandIndex::read_cache(hands, OFFSET)) << what;
        HandIndex index = HandIndex::open(hands, OFFSET);
        EXPECT_FALSE(index.cache_loaded()) << what;
        EXPECT_EQ(index.done(), 0u) << what;
        index.finish();
        EXPECT_EQ(index.rows(), fresh_rows(hands)) << what;
    }
    // A cached row whose file changed under the same name is read again.
    testing::write_bytes(hands / std::string(HandIndex::FILE_NAME), good);
    testing::write_bytes(hands / name_of(3), "{ still not json, but longer }");
    EXPECT_EQ(HandIndex::open(hands, OFFSET).done(), 2u);
}

TEST_F(HandIndexTest, DecisionsSurviveAReloadAndAreRecomputedWhenTheirFileChanges)
{
    using Hands = std::vector<HandIndex::HandDecisions>;
    // Newest first: the damaged file is skipped; the fold and the raise (sized) are preflop.
    const Hands cached { { false, {} }, { true, { { 0, 0, 0 } } }, { true, { { 0, 0, 4 } } } };
    const HandIndex warm = HandIndex::open(hands, OFFSET);
    EXPECT_TRUE(warm.cache_loaded());
    EXPECT_TRUE(warm.is_done());
    EXPECT_EQ(warm.decisions(), cached);

    // Seat 0 calls preflop (0 actions before), checks the flop (3) and folds to a turn bet (5).
    testing::write_bytes(hands / name_of(2), testing::turn_fold_hand().dump());
    HandIndex index = HandIndex::open(hands, OFFSET);
    EXPECT_EQ(index.done(), 2u);
    index.finish();
    Hands changed = cached;
    changed[1].list = { { 0, 0, 0 }, { 3, 2, 0 }, { 5, 1, 0 } };
    EXPECT_EQ(index.decisions(), changed);
    EXPECT_FALSE(index.save());
    const HandIndex reloaded = HandIndex::open(hands, OFFSET);
    EXPECT_TRUE(reloaded.is_done());
    EXPECT_FALSE(reloaded.changed());
    EXPECT_EQ(reloaded.decisions(), changed);
}

TEST(HandIndex, AFolderThatCannotBeListedIsAnErrorNotAnEmptyHistory)
{
    TempDir dir;
    testing::write_bytes(dir / "hands", "a file where the folder belongs");
    HandIndex index = HandIndex::open(dir / "hands", OFFSET);
    EXPECT_TRUE(index.listing_error());
    EXPECT_TRUE(index.rows().empty());
    EXPECT_FALSE(index.save());
    // A missing folder has no hands, and saving creates nothing.
    HandIndex missing = HandIndex::open(dir / "missing", OFFSET);
    EXPECT_FALSE(missing.listing_error());
    EXPECT_TRUE(missing.is_done());
    EXPECT_FALSE(missing.save());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
} // namespace tallowick
