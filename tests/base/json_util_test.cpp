#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "base/file_read.h"
#include "base/json_util.h"
#include "support/json_identical.h"
#include "support/storage_fixtures.h"

namespace tallowick {
namespace {

using test::identical;

TEST(JsonUtil, IntegerTestAcceptsWholeNumbersWithinBounds)
{
    struct Case {
        Json value;
        bool accepted;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { 2, true },
        { 2.0, true },
        { -1, true },
        { 5, true },
        { 6, false },
        { -2, false },
        { 1.5, false },
        { "2", false },
        { true, false },
        { nullptr, false },
        { inf, false },
        { -inf, false },
        { std::numeric_limits<double>::quiet_NaN(), false },
        { Json::array({ 1 }), false },
        { 18446744073709551615ULL, false },
        { 1e300, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_integer(c.value, -1, 5), c.accepted) << c.value.dump();
    EXPECT_EQ(integer_value(Json(3.0), 0, 10), 3);
    // At the widest bounds a real of 2^63 is out of range, and -2^63 is the lowest integer.
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(integer_value(Json(9223372036854775808.0), lowest, highest), std::nullopt);
    EXPECT_EQ(integer_value(Json(-9223372036854775808.0), lowest, highest), lowest);
    EXPECT_EQ(integer_value(Json(9007199254740992.0), lowest, highest), 9007199254740992);
}

TEST(JsonUtil, MemberIsTheStoredValueOrNull)
{
    const Json object = { { "a", 1 }, { "b", Json::array({ 2 }) }, { "n", nullptr } };
    EXPECT_EQ(&member(object, "b"), &object["b"]);
    EXPECT_EQ(member(object, "a"), Json(1));
    EXPECT_TRUE(member(object, "n").is_null());
    EXPECT_TRUE(member(object, "missing").is_null());
    for (const Json& other : { Json(), Json::array({ "a" }), Json("a"), Json(1) })
        EXPECT_TRUE(member(other, "a").is_null()) << other.dump();
}

TEST(JsonUtil, MemberTextAndFlagReadOnlyTheirOwnType)
{
    const Json object = { { "t", "text" }, { "yes", true }, { "no", false }, { "one", 1 } };
    EXPECT_EQ(member_text(object, "t"), "text");
    EXPECT_EQ(member_text(object, "one"), "");
    EXPECT_EQ(member_text(object, "missing"), "");
    EXPECT_TRUE(member_flag(object, "yes"));
    EXPECT_FALSE(member_flag(object, "no"));
    EXPECT_FALSE(member_flag(object, "one"));
    EXPECT_FALSE(member_flag(object, "t"));
    EXPECT_FALSE(member_flag(Json::array({ true }), "yes"));
}

TEST(JsonUtil, ParseRefusesDeepNestingAndSyntaxErrors)
{
    EXPECT_TRUE(parse_json(R"({"a":[1,2,{"b":null}]})").has_value());
    EXPECT_FALSE(parse_json("{\"a\":").has_value());
    EXPECT_FALSE(parse_json(std::string(200, '[') + std::string(200, ']')).has_value());
    EXPECT_TRUE(parse_json(std::string(10, '[') + std::string(10, ']'), 10).has_value());
    EXPECT_FALSE(parse_json(std::string(11, '[') + std::string(11, ']'), 10).has_value());
}

// Below its depth bound release empties the containers itself; deeper, the library's teardown
// frees the rest, so a document nested far past the bound is freed without deep recursion.
TEST(JsonUtil, ReleaseFreesADocumentOfAnyDepthAndLeavesNull)
{
    Json deep = Json::array();
    for (int level = 0; level < 100'000; ++level)
        deep = Json::array({ std::move(deep), level, "第" + std::to_string(level) + "层" });
    Json record = *parse_json(R"({"events":[{"kind":"start","seq":0.0}],"result":{"pots":[[1]]}})");
    for (Json* document : { &deep, &record }) {
        release(*document);
        EXPECT_TRUE(document->is_null());
    }
    Json shallow = *parse_json(R"([[[[1]]],{"a":{"b":[2]}}])");
    release(shallow, 2);
    EXPECT_TRUE(shallow.is_null());
}

void expect_same_parse(const std::string& text, int depth, const std::string& where)
{
    const std::optional<Json> slow = parse_json(text, depth);
    const std::optional<Json> fast = parse_json_fast(text, depth);
    ASSERT_EQ(slow.has_value(), fast.has_value()) << where;
    // A text with spare capacity past its end, as a file is read, is parsed in place.
    std::string padded = text;
    padded.reserve(text.size() + READ_PADDING);
    const std::optional<Json> in_place = parse_json_fast(padded, depth);
    ASSERT_EQ(slow.has_value(), in_place.has_value()) << where;
    if (slow) {
        EXPECT_TRUE(identical(*slow, *in_place)) << where;
    }
    if (slow) {
        EXPECT_TRUE(identical(*slow, *fast)) << where << "\n"
                                             << slow->dump() << "\n"
                                             << fast->dump();
    }
}

TEST(JsonUtil, FastParseBuildsWhatTheParserBuilds)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        int depth = 64;
    };
    const Case cases[] = {
        { "{\"b\":1,\"a\":[true,false,null],\"c\":\"x\"}" },
        { "-0" },
        { "[-0]" },
        { "{\"a\":-0,\"d\":\"2026-03-01\"}" },
        { "-0.0" },
        { "-0e1" },
        { "0" },
        { "5" },
        { "-5" },
        { "1.0" },
        { "1e2" },
        { "1e-400" },
        { "1e400" },
        { "18446744073709551615" },
        { "18446744073709551616" },
        { "9223372036854775808" },
        { "-9223372036854775808" },
        { "-9223372036854775809" },
        { "123456789012345678901234567890" },
        { "\"\\ud83d\\ude00\"" },
        { "\"\\ud800\"" },
        { "\"\\udc00\"" },
        { "\"\\ud800\\u0041\"" },
        { "\"\\u0000\"" },
        { "\"\\/\"" },
        { "\"\xed\xa0\x80\"" },
        { "\"\xc0\xaf\"" },
        { "\"a\tb\"" },
        { "\"\x7f\"" },
        { "\xef\xbb\xbf{}" },
        { "[1]\0"s },
        { "[\"a\0b\"]"s },
        { "[1,]" },
        { "[] []" },
        { "" },
        { " [1] \n" },
        { "tru" },
        { "nul" },
        { "{\"a\" : 1}\n\n" },
        // A repeated key keeps its first place and its last value.
        { "{\"a\":1,\"b\":2,\"a\":{\"x\":1}}" },
        { "{\"a\":[1],\"a\":[2,3]}" },
        // The depth bound, at and past the limit, also for texts that do not parse.
        { "[[[1]]]", 3 },
        { "[[[1]]]", 2 },
        { "[[[1]]", 2 },
        { "{\"a\":{\"b\":[]}}", 2 },
        { "1", 0 },
        { "[]", 0 },
        { "[\"[[[[\"]", 1 },
    };
    for (const Case& c : cases)
        expect_same_parse(c.text, c.depth,
            "text " + Json(c.text).dump(-1, ' ', false, Json::error_handler_t::replace));

    // A large object, where repeats are looked up through a table.
    std::string many = "{";
    for (int i = 0; i < 100; ++i)
        many += "\"k" + std::to_string(i % 70) + "\":" + std::to_string(i) + (i < 99 ? "," : "}");
    expect_same_parse(many, 64, "a large object with repeated keys");

    // Containers of thousands of children are built on several threads: the order, repeated
    // keys (some repeated across far-apart children) and the depth bound deep inside one of
    // them come out as the one-by-one build gives them.
    std::string wide_array = "[";
    std::string wide_object = "{";
    for (int i = 0; i < 9000; ++i) {
        const std::string child = "{\"n\":" + std::to_string(i) + ",\"t\":\"" + std::to_string(i)
            + "\",\"l\":[" + std::to_string(i % 7) + "]}";
        wide_array += child + (i < 8999 ? "," : "]");
        wide_object += "\"k" + std::to_string(i % 6000) + "\":" + child + (i < 8999 ? "," : "}");
    }
    expect_same_parse(wide_array, 64, "an array of thousands of objects");
    expect_same_parse(wide_object, 64, "an object of thousands of keys, some repeated");
    expect_same_parse(wide_array, 3, "an array of thousands at the depth bound");
    expect_same_parse(wide_array, 2, "an array of thousands past the depth bound");
    std::string one_deep = wide_array;
    one_deep.replace(one_deep.rfind("[6]"), 3, "[[[[6]]]]");
    expect_same_parse(one_deep, 5, "one child of thousands too deep");
    expect_same_parse(one_deep, 6, "one child of thousands at the bound");

    // A text of many megabytes, whose parse has its memory made ready on other threads: strings
    // with escapes and multibyte text, every kind of number, and delimiters inside strings.
    std::string large = "{\"list\":[";
    for (int i = 0; i < 160000; ++i)
        large += "{\"id\":\"" + std::to_string(i)
            + "\",\"note\":\"主动下注 \\\"a,b:c\\\" [\\u4e00]\","
              "\"n\":"
            + std::to_string(i - 15000) + ",\"x\":" + std::to_string(i)
            + ".5e-3,"
              "\"f\":[true,false,null,{}]}"
            + (i < 159999 ? "," : "]}");
    ASSERT_GT(large.size(), std::size_t(16) << 20);
    expect_same_parse(large, 64, "a text of megabytes");
    // Large texts are searched for a minus zero while they are parsed; one near the end still
    // sends the text the slower way.
    std::string zero = large;
    const std::size_t last = zero.rfind("\"n\":144999,");
    ASSERT_NE(last, std::string::npos);
    zero.replace(last, std::string_view("\"n\":144999,").size(), "\"n\":-0,");
    expect_same_parse(zero, 64, "a text of megabytes with a minus zero near its end");
    const std::optional<Json> parsed = parse_json_fast(zero);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->at("list").back().at("n").is_number_unsigned());
}

// Every JSON file and every fuzz seed committed to the repository reads the same both ways, and
// the document written back reads as itself.
TEST(JsonUtil, FastParseMatchesTheParserOnTheCommittedFiles)
{
    namespace fs = std::filesystem;
    const fs::path root = TALLOWICK_SOURCE_DIR;
    int files = 0;
    for (const char* folder : { "data", "tests" })
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string name = entry.path().string();
            const bool seed = name.find("/fuzz/corpus/") != std::string::npos;
            if (!entry.is_regular_file() || (entry.path().extension() != ".json" && !seed))
                continue;
            const std::string text = testing::read_bytes(entry.path());
            expect_same_parse(text, 64, name);
            if (const std::optional<Json> fast = parse_json_fast(text)) {
                const std::string written
                    = fast->dump(-1, ' ', false, Json::error_handler_t::replace);
                const std::optional<Json> again = parse_json_fast(written);
                ASSERT_TRUE(again) << name;
                EXPECT_TRUE(identical(*again, *fast)) << name;
            }
            ++files;
        }
    EXPECT_GT(files, 30);
}

} // namespace
} // namespace tallowick
