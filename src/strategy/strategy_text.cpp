#include "strategy/strategy_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace tallowick::strategy_text {

std::optional<std::array<std::uint8_t, hand_class::CLASS_COUNT>> decode_symbols(
    const Json& text, std::string_view alphabet)
{
    if (!text.is_string())
        return std::nullopt;
    const std::string& s = text.get_ref<const std::string&>();
    if (s.size() != hand_class::CLASS_COUNT)
        return std::nullopt;
    std::array<std::uint8_t, hand_class::CLASS_COUNT> out {};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto place = alphabet.find(s[i]);
        if (place == std::string_view::npos)
            return std::nullopt;
        out[i] = static_cast<std::uint8_t>(place);
    }
    return out;
}

std::optional<std::array<std::int32_t, hand_class::CLASS_COUNT>> decode_integers(const Json& text)
{
    // Far beyond any chip EV of a 200 big blind hand, small enough never to overflow.
    constexpr std::int32_t LIMIT = 100'000'000;
    if (!text.is_string())
        return std::nullopt;
    const std::string& s = text.get_ref<const std::string&>();
    std::array<std::int32_t, hand_class::CLASS_COUNT> out {};
    const char* at = s.data();
    const char* end = s.data() + s.size();
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) {
            if (at == end || *at != ',')
                return std::nullopt;
            ++at;
        }
        std::int32_t value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || next == at || value < -LIMIT || value > LIMIT)
            return std::nullopt;
        out[i] = value;
        at = next;
    }
    if (at != end)
        return std::nullopt;
    return out;
}

std::string encode_symbols(std::span<const std::uint8_t> places, std::string_view alphabet)
{
    std::string out;
    out.reserve(places.size());
    for (std::uint8_t p : places)
        out += alphabet[p];
    return out;
}

std::string encode_integers(std::span<const std::int32_t> values)
{
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        out += std::to_string(values[i]);
    }
    return out;
}

std::string encode_frequencies(std::span<const double> frequencies, std::string_view alphabet)
{
    const auto steps = static_cast<double>(alphabet.size() - 1);
    std::vector<std::uint8_t> places;
    places.reserve(frequencies.size());
    for (double f : frequencies)
        places.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0, 1.0) * steps)));
    return encode_symbols(places, alphabet);
}

std::string encode_hundredths(std::span<const double> values_bb)
{
    std::vector<std::int32_t> values;
    values.reserve(values_bb.size());
    for (double v : values_bb)
        values.push_back(static_cast<std::int32_t>(std::lround(v * 100.0)));
    return encode_integers(values);
}

std::string scalar_text(const Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return "";
    return value.dump();
}

} // namespace tallowick::strategy_text
