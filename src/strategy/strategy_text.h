#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json_util.h"
#include "cards/hand_class.h"

namespace tallowick::strategy_text {

// The solved tables store one row of 169 values, one per hand class, as one text: frequencies
// as one symbol per class (the symbol's place in an alphabet of n + 1 symbols is the frequency
// in steps of 1/n), values as comma-separated integers in hundredths of a big blind. The texts
// keep the files small and diff well.

// Decodes a text of 169 symbols of `alphabet` into symbol places; nothing when the length or a
// symbol is wrong.
std::optional<std::array<std::uint8_t, hand_class::CLASS_COUNT>> decode_symbols(
    const Json& text, std::string_view alphabet);
// Decodes a text of 169 comma-separated integers (hundredths of a big blind).
std::optional<std::array<std::int32_t, hand_class::CLASS_COUNT>> decode_integers(const Json& text);
// Encodes the other way round; places must lie inside the alphabet.
std::string encode_symbols(std::span<const std::uint8_t> places, std::string_view alphabet);
std::string encode_integers(std::span<const std::int32_t> values);

// Frequencies 0..1 rounded to the nearest step of the alphabet, and values in big blinds
// rounded to hundredths: what the solvers write.
std::string encode_frequencies(std::span<const double> frequencies, std::string_view alphabet);
std::string encode_hundredths(std::span<const double> values_bb);

// A scalar shown as text: a text stays as it is, anything else is written as JSON.
std::string scalar_text(const Json& value);

} // namespace tallowick::strategy_text
