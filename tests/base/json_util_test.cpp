#include <gtest/gtest.h>

#include <limits>

#include "base/json_util.h"

namespace tallowick {
namespace {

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

} // namespace
} // namespace tallowick
