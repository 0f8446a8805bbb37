#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallowick {

// Text helpers that count code points, not bytes. Invalid UTF-8 is repaired first (each bad
// sequence becomes U+FFFD), so every result is valid UTF-8.
std::string utf8_repair(std::string_view text);
std::size_t utf8_length(std::string_view text);
// The first `count` code points of `text`.
std::string utf8_prefix(std::string_view text, std::size_t count);
std::u32string utf8_decode(std::string_view text);
std::string utf8_encode(std::u32string_view text);

} // namespace tallowick
