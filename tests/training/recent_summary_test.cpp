#include <gtest/gtest.h>

#include "base/local_time.h"
#include "support/history_fixtures.h"
#include "support/storage_fixtures.h"
#include "training/recent_summary.h"
#include "training/training_store.h"

namespace tallowick {
namespace {

using testing::finished_hand;
using testing::store_hand;
using testing::TempDir;

TEST(RecentSummary, SumsTheNewestHandsInBigBlinds)
{
    TempDir dir;
    store_hand(dir.path(), 1, finished_hand(true, "2026-03-12 10:00:00"));
    store_hand(dir.path(), 2, finished_hand(false, "2026-03-13 10:00:00"));
    store_hand(dir.path(), 3, finished_hand(true, "2026-03-13 11:00:00"));
    const RecentSummary summary = RecentSummary::scan_history(dir.path());
    EXPECT_EQ(summary.hands, 3);
    EXPECT_DOUBLE_EQ(summary.net_bb, 1.0 - 0.5 + 1.0);
    EXPECT_DOUBLE_EQ(summary.vpip, 2.0 / 3.0);
    EXPECT_EQ(summary.days, (std::set<std::string> { "2026-03-12", "2026-03-13" }));
    EXPECT_DOUBLE_EQ(summary.mastery, -1);
}

TEST(RecentSummary, ReadsOnlyTheThirtyNewestFiles)
{
    TempDir dir;
    // The oldest five lose; the thirty newest win.
    for (int number = 1; number <= 35; ++number)
        store_hand(dir.path(), number, finished_hand(number > 5, "2026-03-13 10:00:00"));
    const RecentSummary summary = RecentSummary::scan_history(dir.path());
    EXPECT_EQ(summary.hands, 30);
    EXPECT_DOUBLE_EQ(summary.net_bb, 30.0);
    EXPECT_DOUBLE_EQ(summary.vpip, 1.0);
}

// A history folder that cannot be listed is reported, never shown as a folder without hands;
// a missing one is simply empty.
TEST(RecentSummary, AnUnlistableFolderIsReported)
{
    TempDir dir;
    testing::write_bytes(dir / "hands", "a file where the folder belongs");
    EXPECT_TRUE(RecentSummary::scan_history(dir / "hands").hands_unreadable);
    EXPECT_FALSE(RecentSummary::scan_history(dir / "missing").hands_unreadable);
}

TEST(RecentSummary, SkipsDamagedAndUnreadableFiles)
{
    TempDir dir;
    store_hand(dir.path(), 1, finished_hand(true, "2026-03-10 10:00:00"));
    Json damaged = finished_hand(true, "2026-03-11 10:00:00");
    damaged["result"]["payouts"]["0"] = 1.5;
    store_hand(dir.path(), 2, damaged);
    testing::write_bytes(dir / History::file_name("1700000000-1", 3), "{ not json");
    const RecentSummary summary = RecentSummary::scan_history(dir.path());
    EXPECT_EQ(summary.hands, 1);
    EXPECT_DOUBLE_EQ(summary.net_bb, 1.0);
    EXPECT_EQ(summary.days, (std::set<std::string> { "2026-03-10" }));
}

TEST(RecentSummary, AMissingFolderIsEmpty)
{
    TempDir dir;
    const RecentSummary summary = RecentSummary::scan_history(dir / "hands");
    EXPECT_EQ(summary.hands, 0);
    EXPECT_DOUBLE_EQ(summary.vpip, 0);
    EXPECT_TRUE(summary.days.empty());
}

TEST(RecentSummary, TrainingGivesMasteryAndActiveDays)
{
    TrainingStore store;
    store.now = [] { return std::string("2026-03-14T09:00:00"); };
    const std::string hand = "TW-0123456789ABCDEF";
    store.add_attempt(hand, 1, "翻前入池", "call", 0, std::string(TrainingStore::LABEL_AGREES));
    store.add_attempt(hand, 2, "翻前入池", "fold", 0, std::string(TrainingStore::LABEL_DIFFERENT));
    store.now = [] { return std::string("2026-03-15T21:00:00"); };
    store.add_attempt(hand, 3, "翻前入池", "call", 0, std::string(TrainingStore::LABEL_MIXED));
    RecentSummary summary;
    summary.add_training(store.mastery(), store.data);
    // Two of the three graded answers were kept.
    EXPECT_DOUBLE_EQ(summary.mastery, 2.0 / 3.0);
    EXPECT_EQ(summary.days, (std::set<std::string> { "2026-03-14", "2026-03-15" }));

    RecentSummary untouched;
    untouched.add_training(TrainingStore().mastery(), TrainingStore::new_profile());
    EXPECT_DOUBLE_EQ(untouched.mastery, -1);
    EXPECT_TRUE(untouched.days.empty());
}

TEST(RecentSummary, StreakCountsBackFromTodayOrYesterday)
{
    struct Case {
        std::set<std::string> days;
        int streak;
    };
    const std::string today = "2026-03-01";
    const Case cases[] = {
        { {}, 0 },
        { { "2026-03-01" }, 1 },
        { { "2026-02-28", "2026-03-01" }, 2 },
        // Yesterday and not today: the streak still stands.
        { { "2026-02-27", "2026-02-28" }, 2 },
        // Only two days ago: broken.
        { { "2026-02-27" }, 0 },
        // A gap ends the count; across a month end and a non-leap February.
        { { "2026-02-25", "2026-02-27", "2026-02-28", "2026-03-01" }, 3 },
        { { "2025-12-31", "2026-01-01" }, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentSummary::streak_from(c.days, today), c.streak) << c.days.size();
    EXPECT_EQ(RecentSummary::streak_from({ "2024-02-29", "2024-03-01" }, "2024-03-01"), 2);
    EXPECT_EQ(RecentSummary::streak_from({ "2026-03-01" }, "not a date"), 0);
}

} // namespace
} // namespace tallowick
