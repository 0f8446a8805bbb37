#include <gtest/gtest.h>

#include <climits>

#include "base/utf8_util.h"
#include "table/player_names.h"

namespace tallowick {
namespace {

TEST(PlayerNames, ForSeatNamesTheUserAndClampsSlots)
{
    EXPECT_EQ(PlayerNames::for_seat(0), "你");
    EXPECT_EQ(PlayerNames::for_seat(1), "小夏");
    EXPECT_EQ(PlayerNames::for_seat(3), "米洛");
    EXPECT_EQ(PlayerNames::for_seat(8), "星野");
    EXPECT_EQ(PlayerNames::for_seat(99), "星野");
    EXPECT_EQ(PlayerNames::for_seat(INT_MAX), "星野");
    EXPECT_EQ(PlayerNames::for_seat(-5), "小夏");
    EXPECT_EQ(PlayerNames::for_seat(INT_MIN), "小夏");
}

TEST(PlayerNames, CleanDropsControlsAndTrimsWhiteSpace)
{
    struct Case {
        std::string_view raw;
        std::string_view expected;
    };
    const Case cases[] = {
        { "  阿岚\n  ", "阿岚" },
        { "\t米\x01洛\x7f", "米洛" },
        { "\u3000\u00a0青禾\u200b\ufeff", "青禾" },
        { "诺 亚", "诺 亚" },
        { " \t \t ", "" },
        { "", "" },
        { "橙\xff子", "橙\ufffd子" },
        { "\xe5\xb0", "\ufffd" },
        // Bidirectional controls would reverse the name or the text after it.
        { "\u202e阿岚abc", "阿岚abc" },
        { "\u202a小\u202b夏\u202c\u202d", "小夏" },
        { "\u2066诺\u2067亚\u2068\u2069", "诺亚" },
        { "\u200e星\u200f野\u061c", "星野" },
        { " \u202e ", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerNames::clean(c.raw), c.expected) << c.raw;
        EXPECT_EQ(PlayerNames::clean(Json(std::string(c.raw))), c.expected);
    }
    // Code points other than controls survive, including four-byte ones.
    EXPECT_EQ(PlayerNames::clean("阿澈🂡"), "阿澈🂡");
}

TEST(PlayerNames, CleanRejectsNonTextAndKeepsTheFirstCodePoints)
{
    for (const Json& value : { Json(42), Json(), Json(true), Json::array({ "小夏" }),
             Json::object({ { "name", "小夏" } }) })
        EXPECT_EQ(PlayerNames::clean(value), "") << value.dump();

    const std::string twenty = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸";
    ASSERT_EQ(utf8_length(twenty), 20u);
    EXPECT_EQ(PlayerNames::clean(twenty), "一二三四五六七八九十甲乙");
    EXPECT_EQ(PlayerNames::clean(twenty, 3), "一二三");
    EXPECT_EQ(PlayerNames::clean(twenty, 0), "");
    EXPECT_EQ(PlayerNames::clean(twenty, -1), "");
    // The limit counts what is left after trimming, not the padding.
    EXPECT_EQ(PlayerNames::clean("      星野", 2), "星野");
}

// A cleaned name cleans to itself, also when the cut ends on a blank.
TEST(PlayerNames, CleaningIsIdempotent)
{
    EXPECT_EQ(PlayerNames::clean("abcdefghijk lmn"), "abcdefghijk");
    for (const std::string_view raw :
        { "abcdefghijk lmn", "abcdefghijk\u3000lmn", "  一二三四五六七八九十甲 乙丙",
            "\u202e一二三四五六七八九十甲乙\u202e丙", "a\u202e", " \t阿岚 \n" }) {
        const std::string once = PlayerNames::clean(raw);
        EXPECT_EQ(PlayerNames::clean(once), once) << raw;
        for (int limit : { 1, 3, 11 })
            EXPECT_EQ(PlayerNames::clean(PlayerNames::clean(raw, limit), limit),
                PlayerNames::clean(raw, limit))
                << raw << " " << limit;
    }
}

TEST(PlayerNames, NormalizeFillsDefaultsForMissingOrBlankNames)
{
    const std::vector<std::string> defaults(
        PlayerNames::DEFAULTS.begin(), PlayerNames::DEFAULTS.end());
    for (const Json& raw : { Json(), Json::array(), Json::object(), Json("小夏") })
        EXPECT_EQ(PlayerNames::normalize(raw), defaults) << raw.dump();

    const Json raw = Json::array({ " 老王 ", " \t\t ", 7, nullptr, "\n",
        "一二三四五六七八九十甲乙丙", "橙子", "阿澈", "多余", "多余" });
    const std::vector<std::string> expected
        = { "老王", "阿岚", "米洛", "青禾", "诺亚", "一二三四五六七八九十甲乙", "橙子", "阿澈" };
    EXPECT_EQ(PlayerNames::normalize(raw), expected);
    EXPECT_EQ(PlayerNames::normalize(Json::array({ "甲" }))[7], "星野");
}

} // namespace
} // namespace tallowick
