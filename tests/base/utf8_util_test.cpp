#include <gtest/gtest.h>

#include "base/utf8_util.h"

namespace tallowick {
namespace {

TEST(Utf8, CountsAndCutsByCodePoint)
{
    const std::string text = "小夏 all-in 🂡!";
    EXPECT_EQ(text.size(), 19u);
    EXPECT_EQ(utf8_length(text), 12u);
    EXPECT_EQ(utf8_length(""), 0u);
    EXPECT_EQ(utf8_prefix(text, 2), "小夏");
    EXPECT_EQ(utf8_prefix(text, 11), "小夏 all-in 🂡");
    EXPECT_EQ(utf8_prefix(text, 12), text);
    EXPECT_EQ(utf8_prefix(text, 100), text);
    EXPECT_EQ(utf8_prefix(text, 0), "");
    EXPECT_EQ(utf8_decode("阿🂡"), (std::u32string { U'阿', U'🂡' }));
    EXPECT_EQ(utf8_encode(U"星野"), "星野");
}

TEST(Utf8, RepairsEachBadSequenceWithOneReplacement)
{
    struct Case {
        std::string_view raw;
        std::string_view repaired;
    };
    const Case cases[] = {
        { "a\xffz", "a\ufffdz" }, // byte that never starts a sequence
        { "\x80\x80", "\ufffd\ufffd" }, // stray continuation bytes
        { "小\xe5", "小\ufffd" }, // cut off at the end
        { "\xe5\xb0z", "\ufffdz" }, // cut off before ASCII
        { "\xc0\x80", "\ufffd" }, // overlong NUL
        { "\xed\xa0\x80", "\ufffd" }, // encoded surrogate
        { "\xf4\x90\x80\x80", "\ufffd" }, // beyond U+10FFFF
        { "完好的文本", "完好的文本" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_repair(c.raw), c.repaired);
        EXPECT_EQ(utf8_length(c.raw), utf8_length(c.repaired));
        EXPECT_EQ(utf8_prefix(c.raw, 100), c.repaired);
    }
    EXPECT_EQ(utf8_prefix("\xff小夏", 2), "\ufffd小");
}

TEST(Utf8, EncodeReplacesCodePointsThatCannotBeWritten)
{
    const std::u32string bad = { U'a', char32_t(0xd800), char32_t(0x110000), U'z' };
    EXPECT_EQ(utf8_encode(bad), "a\ufffd\ufffdz");
}

} // namespace
} // namespace tallowick
