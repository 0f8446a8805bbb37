#include "poker/json_util.h"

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

std::optional<Json> parse_json(std::string_view text, int max_depth)
{
    // The parser itself is iterative; the callback refuses containers opened past the limit
    // so that no deep tree is ever built or handed to recursive consumers.
    bool too_deep = false;
    const auto limit = [&](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start
                || event == Json::parse_event_t::array_start)
            && depth >= max_depth)
            too_deep = true;
        return !too_deep;
    };
    Json document = Json::parse(text.begin(), text.end(), limit, false);
    if (too_deep || document.is_discarded())
        return std::nullopt;
    return document;
}

} // namespace tallowick
