#include "base/json_util.h"

#include <cmath>

namespace tallowick {

std::optional<std::int64_t> integer_value(const Json& value, std::int64_t low, std::int64_t high)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (high < 0 || u > static_cast<std::uint64_t>(high))
                return std::nullopt;
            const auto v = static_cast<std::int64_t>(u);
            return v < low ? std::nullopt : std::optional(v);
        }
        const auto v = value.get<std::int64_t>();
        if (v < low || v > high)
            return std::nullopt;
        return v;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || d != std::floor(d))
            return std::nullopt;
        // Compare as reals first: converting an out-of-range real to an integer is undefined.
        if (d < static_cast<double>(low) || d > static_cast<double>(high))
            return std::nullopt;
        const auto v = static_cast<std::int64_t>(d);
        if (v < low || v > high)
            return std::nullopt;
        return v;
    }
    return std::nullopt;
}

bool is_integer(const Json& value, std::int64_t low, std::int64_t high)
{
    return integer_value(value, low, high).has_value();
}

const Json& member(const Json& object, std::string_view key)
{
    static const Json NONE;
    if (!object.is_object())
        return NONE;
    const auto it = object.find(key);
    return it == object.end() ? NONE : *it;
}

std::string member_text(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

bool member_flag(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    return value.is_boolean() && value.get<bool>();
}

std::optional<std::int64_t> member_integer(
    const Json& object, std::string_view key, std::int64_t low, std::int64_t high)
{
    return integer_value(member(object, key), low, high);
}

std::optional<bool> member_bool(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    if (!value.is_boolean())
        return std::nullopt;
    return value.get<bool>();
}

namespace {

// Deepest container nesting of a JSON text, found by one scan that skips strings. Syntax is
// left to the parser; this only has to bound the depth before a tree is built.
bool within_depth(std::string_view text, int max_depth)
{
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

} // namespace

std::optional<Json> parse_json(std::string_view text, int max_depth)
{
    // Hostile text must not build a deep tree that recursive consumers would walk.
    if (!within_depth(text, max_depth))
        return std::nullopt;
    Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded())
        return std::nullopt;
    return document;
}

std::optional<Json> parse_json(
    std::string_view text, int max_depth, const Json::parser_callback_t& keep)
{
    if (!within_depth(text, max_depth))
        return std::nullopt;
    Json document = Json::parse(text.begin(), text.end(), keep, false);
    if (document.is_discarded())
        return std::nullopt;
    return document;
}

} // namespace tallowick
