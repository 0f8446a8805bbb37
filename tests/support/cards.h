#pragma once

// Cards from their texts for tests and benchmarks, whose texts are always valid. Free of any test
// framework, so GoogleTest, QtTest and the benchmarks all use it.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cards/evaluator.h"

namespace tallowick::testing {

inline Card card(std::string_view text)
{
    return parse_card(text).value();
}

inline std::vector<Card> cards(const std::vector<std::string>& texts)
{
    std::vector<Card> out;
    for (const std::string& t : texts)
        out.push_back(card(t));
    return out;
}

// "As Kd 10h": texts separated by single spaces.
inline std::vector<Card> cards_of(std::string_view text)
{
    std::vector<Card> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        out.push_back(card(text.substr(at, end - at)));
        at = end + 1;
    }
    return out;
}

} // namespace tallowick::testing
