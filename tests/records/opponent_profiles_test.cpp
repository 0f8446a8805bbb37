#include <gtest/gtest.h>

#include <climits>

#include "records/opponent_profiles.h"

namespace tallowick {
namespace {

const std::vector<Profile> FRESH(8, Profile { -1, 0 });

// A configured list with a distinct entry per slot, so reads show which slot they came from.
std::vector<Profile> distinct_list()
{
    return { { -1, 1 }, { 0, 2 }, { 1, 0 }, { 2, 1 }, { 0, 0 }, { 1, 1 }, { 2, 2 }, { 0, 1 } };
}

TEST(Profiles, NormalizeFallsBackToFreshListForNonLists)
{
    for (const Json& raw :
        { Json(), Json::object({ { "difficulty", 1 } }), Json::array(), Json("标准"), Json(3) })
        EXPECT_EQ(Profiles::normalize(raw), FRESH) << raw.dump();
    EXPECT_EQ(Profiles::fresh(), FRESH);
}

TEST(Profiles, NormalizeReadsEachEntryLeniently)
{
    struct Case {
        Json entry;
        Profile expected;
    };
    const Case cases[] = {
        { Json { { "difficulty", 2.0 }, { "aggression", "1" } }, { 2, 0 } },
        { Json { { "difficulty", 1 }, { "aggression", 2 } }, { 1, 2 } },
        { Json { { "difficulty", -1 }, { "aggression", 0 } }, { -1, 0 } },
        { Json { { "difficulty", 3 }, { "aggression", -1 } }, { -1, 0 } },
        { Json { { "difficulty", -2 }, { "aggression", 3 } }, { -1, 0 } },
        { Json { { "difficulty", 1.5 }, { "aggression", true } }, { -1, 0 } },
        { Json { { "difficulty", nullptr } }, { -1, 0 } },
        { Json { { "aggression", 1 }, { "name", "x" } }, { -1, 1 } },
        { Json::array({ 2, 2 }), { -1, 0 } },
        { Json("进阶"), { -1, 0 } },
    };
    for (const Case& c : cases) {
        const auto list = Profiles::normalize(Json::array({ c.entry }));
        ASSERT_EQ(list.size(), 8u);
        EXPECT_EQ(list[0], c.expected) << c.entry.dump();
        EXPECT_EQ(list[1], (Profile { -1, 0 }));
    }
}

TEST(Profiles, NormalizeKeepsEightSlotsAndDropsExtraKeys)
{
    Json raw = Json::array();
    for (int i = 0; i < 10; ++i)
        raw.push_back({ { "difficulty", i % 3 }, { "aggression", 2 }, { "extra", i } });
    const auto list = Profiles::normalize(raw);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[7], (Profile { 1, 2 }));
    EXPECT_EQ(Profiles::to_json(list)[0], (Json { { "difficulty", 0 }, { "aggression", 2 } }));
    // Written and read back, a configured list is unchanged.
    EXPECT_EQ(Profiles::normalize(Profiles::to_json(distinct_list())), distinct_list());

    // The typed form pads, cuts and resets out-of-range values the same way.
    EXPECT_EQ(Profiles::normalize(std::vector<Profile> {}), FRESH);
    const auto typed = Profiles::normalize(std::vector<Profile> { { 3, 1 }, { 2, 5 } });
    EXPECT_EQ(typed[0], (Profile { -1, 1 }));
    EXPECT_EQ(typed[1], (Profile { 2, 0 }));
    EXPECT_EQ(typed[2], (Profile { -1, 0 }));
    EXPECT_EQ(Profiles::normalize(std::vector<Profile>(12, Profile { 1, 1 })).size(), 8u);
}

TEST(Profiles, ResolvePicksTheSeatSlotAndFillsTheDefaultLevel)
{
    const auto list = distinct_list();
    // Slot 0 follows the default: the level is clamped into 0..2, the style kept.
    EXPECT_EQ(Profiles::resolve(list, 1, 7), (Profile { 2, 1 }));
    EXPECT_EQ(Profiles::resolve(list, 1, -3), (Profile { 0, 1 }));
    EXPECT_EQ(Profiles::resolve(list, 1, 1), (Profile { 1, 1 }));
    EXPECT_EQ(Profiles::resolve(list, 0, 1), (Profile { 1, 1 }));
    EXPECT_EQ(Profiles::resolve(list, INT_MIN, 1), (Profile { 1, 1 }));
    EXPECT_EQ(Profiles::resolve(list, 3, 0), (Profile { 1, 0 }));
    EXPECT_EQ(Profiles::resolve(list, 8, 0), (Profile { 0, 1 }));
    EXPECT_EQ(Profiles::resolve(list, 9, 1), (Profile { 0, 1 }));
    EXPECT_EQ(Profiles::resolve(list, INT_MAX, 1), (Profile { 0, 1 }));
    // A list read from settings resolves the same way, and junk resolves to the default.
    EXPECT_EQ(Profiles::resolve(Profiles::to_json(list), 4, 0), (Profile { 2, 1 }));
    EXPECT_EQ(Profiles::resolve(Json("坏"), 4, 2), (Profile { 2, 0 }));
}

TEST(Profiles, SnapshotResolvesEveryComputerSeat)
{
    const auto list = distinct_list();
    EXPECT_EQ(Profiles::snapshot(list, 2, 1), (std::vector<Profile> { { 1, 1 } }));
    const auto five = Profiles::snapshot(list, 6, 1);
    EXPECT_EQ(five, (std::vector<Profile> { { 1, 1 }, { 0, 2 }, { 1, 0 }, { 2, 1 }, { 0, 0 } }));
    EXPECT_EQ(Profiles::snapshot(list, 9, 0).size(), 8u);
    EXPECT_TRUE(Profiles::snapshot(list, 1, 1).empty());
    EXPECT_TRUE(Profiles::snapshot(list, -4, 1).empty());
    for (const Profile& p : Profiles::snapshot(Json(), 9, 2))
        EXPECT_EQ(p, (Profile { 2, 0 }));
}

TEST(Profiles, LabelJoinsLevelAndStyle)
{
    EXPECT_EQ(Profiles::label({ 1, 0 }), "标准 · 均衡");
    EXPECT_EQ(Profiles::label({ 0, 1 }), "入门 · 偏被动");
    EXPECT_EQ(Profiles::label({ 2, 2 }), "进阶 · 偏激进");
    // Unresolved or corrupt entries are clamped, never read out of bounds.
    EXPECT_EQ(Profiles::label({ -1, 9 }), "入门 · 偏激进");
    EXPECT_EQ(Profiles::label({ INT_MAX, INT_MIN }), "进阶 · 均衡");
}

// A stored record whose opponents changed at events 0 and 12, with noise around them.
Json record_with_changes()
{
    const Json early = Json::array({ { { "difficulty", 0 }, { "aggression", 1 } } });
    const Json late = Json::array({ { { "difficulty", 2 }, { "aggression", 2 } } });
    const Json bogus = Json::array({ { { "difficulty", 1 }, { "aggression", 0 } } });
    return Json {
        { "opponents", bogus },
        { "opponent_changes",
            Json::array({
                { { "event", 0 }, { "profiles", early } },
                { { "event", 13.5 }, { "profiles", bogus } },
                { { "event", "12" }, { "profiles", bogus } },
                { { "event", 12 }, { "profiles", late } },
                { { "event", 5 }, { "profiles", "not a list" } },
                { { "event", -1 }, { "profiles", bogus } },
                { { "profiles", bogus } },
                "stray",
            }) },
    };
}

TEST(Profiles, RecordSnapshotTakesTheLatestChangeInForce)
{
    const Json record = record_with_changes();
    const auto at11 = Profiles::record_snapshot(record, 11);
    ASSERT_EQ(at11.size(), 8u);
    EXPECT_EQ(at11[0], (Profile { 0, 1 }));
    EXPECT_EQ(at11[1], (Profile { -1, 0 }));
    EXPECT_EQ(Profiles::record_snapshot(record, 12)[0], (Profile { 2, 2 }));
    EXPECT_EQ(Profiles::record_snapshot(record, 1000)[0], (Profile { 2, 2 }));
    EXPECT_EQ(Profiles::record_snapshot(record, 0)[0], (Profile { 0, 1 }));
    EXPECT_TRUE(Profiles::record_snapshot(record, -1).empty());
}

TEST(Profiles, RecordSnapshotLaterChangeWinsATie)
{
    const Json record = { { "opponent_changes",
        Json::array({
            { { "event", 3 }, { "profiles", Json::array({ { { "difficulty", 0 } } }) } },
            { { "event", 3.0 }, { "profiles", Json::array({ { { "difficulty", 1 } } }) } },
            { { "event", 2 }, { "profiles", Json::array({ { { "difficulty", 2 } } }) } },
        }) } };
    EXPECT_EQ(Profiles::record_snapshot(record, 5)[0].difficulty, 1);
}

TEST(Profiles, RecordSnapshotFallsBackOnlyWithoutAChangeList)
{
    const Json opponents = Json::array({ { { "difficulty", 1 }, { "aggression", 2 } } });
    // The change list being present decides, even when nothing in it is usable.
    const Json invalid_changes = {
        { "opponent_changes", Json::array({ { { "event", 1.5 }, { "profiles", opponents } } }) },
        { "opponents", opponents }
    };
    EXPECT_TRUE(Profiles::record_snapshot(invalid_changes, 10).empty());
    EXPECT_TRUE(Profiles::record_snapshot(
        Json { { "opponent_changes", Json::array() }, { "opponents", opponents } }, 10)
                    .empty());

    // Without a change list (or with one that is not a list) the opponents list is used.
    const auto plain = Profiles::record_snapshot(Json { { "opponents", opponents } }, 0);
    ASSERT_EQ(plain.size(), 8u);
    EXPECT_EQ(plain[0], (Profile { 1, 2 }));
    EXPECT_EQ(Profiles::record_snapshot(
                  Json { { "opponent_changes", nullptr }, { "opponents", opponents } }, 0)[0],
        (Profile { 1, 2 }));

    for (const Json& record : { Json(), Json::array({ opponents }), Json("x"), Json::object(),
             Json { { "opponents", Json::object() } } })
        EXPECT_TRUE(Profiles::record_snapshot(record, 10).empty()) << record.dump();
}

} // namespace
} // namespace tallowick
