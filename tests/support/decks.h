#pragma once

// Ordered decks for tests and benchmarks that need chosen cards: a full deck that deals the given
// hole cards and board, every other position holding the remaining cards in ascending order.
// Free of any test framework, so GoogleTest, QtTest and the benchmarks all use it.
#include <string>
#include <vector>

#include "support/cards.h"
#include "table/table.h"

namespace tallowick::testing {

// One action of a scripted hand: the seat, the action's name and, for a raise, its total.
struct Step {
    int seat;
    std::string action;
    Chips to = 0;
};

// `holes` in dealing order: the seat after the button first.
inline std::vector<Card> deck_with(
    const std::vector<std::vector<std::string>>& holes, const std::vector<std::string>& board = {})
{
    const std::size_t n = holes.size();
    std::vector<Card> deck(DECK_SIZE, -1);
    std::vector<bool> used(DECK_SIZE, false);
    const auto put = [&](std::size_t at, const std::string& text) {
        deck[at] = card(text);
        used[static_cast<std::size_t>(deck[at])] = true;
    };
    for (std::size_t i = 0; i < n; ++i) {
        put(i, holes[i][0]);
        put(n + i, holes[i][1]);
    }
    // One card is burnt before each street.
    const std::size_t board_at[] = { 2 * n + 1, 2 * n + 2, 2 * n + 3, 2 * n + 5, 2 * n + 7 };
    for (std::size_t i = 0; i < board.size(); ++i)
        put(board_at[i], board[i]);
    Card next = 0;
    for (Card& c : deck) {
        if (c >= 0)
            continue;
        while (used[static_cast<std::size_t>(next)])
            ++next;
        c = next;
        used[static_cast<std::size_t>(next)] = true;
    }
    return deck;
}

} // namespace tallowick::testing
