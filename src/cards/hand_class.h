#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "cards/evaluator.h"

// The 169 starting-hand classes shared by the push/fold table, the preflop chart, the range
// model and the solvers. Classes form a 13 x 13 grid, index = row * 13 + column, with r(card) =
// 12 - rank so that an ace is 0 and a deuce 12: pairs on the diagonal, suited hands above it
// (row of the higher card), offsuit hands below it (row of the lower card). AA is 0, AKs 1,
// AKo 13, 22 is 168.

namespace tallowick::hand_class {

inline constexpr int CLASS_COUNT = 169;
inline constexpr int COMBO_COUNT = 1326;
inline constexpr std::string_view RANK_CHARS = "23456789TJQKA";

// Class of two distinct cards.
int index(Card first, Card second);
// Class of the first two cards of `hole`; -1 unless it holds exactly two distinct valid cards.
int index(std::span<const Card> hole);

// Kind of a class.
bool is_pair(int cls);
bool is_suited(int cls);
// Rank indices (0 = deuce .. 12 = ace) of a class's higher and lower card.
int high_rank(int cls);
int low_rank(int cls);
// Two-card holdings in a class from a full deck: 6 for a pair, 4 suited, 12 offsuit.
int combo_count(int cls);

// Notation: higher rank character, lower rank character, then "s" or "o" ("AKs", "T9o", "77").
std::string label(int cls);
// The class named by a label written as above (case of the suffix ignored); nothing otherwise.
std::optional<int> from_label(std::string_view text);

// Every two-card holding as a pair (a, b) with a < b, ordered by a then b; and the inverse map
// from the pair to its position 0..1325.
const std::array<std::pair<Card, Card>, COMBO_COUNT>& combos();
int combo_index(Card first, Card second);
// The class of each holding, parallel to `combos()`.
const std::array<int, COMBO_COUNT>& combo_classes();

} // namespace tallowick::hand_class
