#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>


namespace tallowick {

// A card is 0..51: rank index = card % 13 (0 is a deuce, 12 an ace), suit index = card / 13 in
// the order spades, hearts, diamonds, clubs. A rank's value in scores is its index plus 2.
using Card = int;

inline constexpr int RANK_COUNT = 13;
inline constexpr int SUIT_COUNT = 4;
inline constexpr int DECK_SIZE = 52;

inline constexpr int rank_of(Card card)
{
    return card % 13;
}
inline constexpr int suit_of(Card card)
{
    return card / 13;
}
inline constexpr Card make_card(int rank, int suit)
{
    return suit * 13 + rank;
}

namespace evaluator {

inline constexpr std::array<std::string_view, 13> RANKS
    = { "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A" };
inline constexpr std::array<std::string_view, 4> SUITS = { "♠", "♥", "♦", "♣" };
inline constexpr std::array<std::string_view, 9> NAMES
    = { "高牌", "一对", "两对", "三条", "顺子", "同花", "葫芦", "四条", "同花顺" };

// Scores are six base-15 digits: category, then up to five kicker rank values (2..14) padded
// with zeros. Higher is stronger, equal is an exact tie; other units decode them arithmetically.
inline constexpr int SCORE_CATEGORY = 759375; // 15^5
inline constexpr int SCORE_KICKER = 50625; // 15^4

inline constexpr int category_of(int score)
{
    return score / SCORE_CATEGORY;
}

} // namespace evaluator

// The described best hand among five to seven cards.
struct HandRank {
    int score = 0;
    int category = 0;
    std::string name;
    std::vector<int> kickers;
    std::vector<Card> cards; // the five cards that make the hand, in input order

    bool operator==(const HandRank&) const = default;
};

// "A♠", "10♥", …: rank text followed by suit symbol. The caller passes a valid card.
std::string card_text(Card card);
// Card texts joined by single spaces.
std::string cards_text(std::span<const Card> cards);

// Reads one card written as rank (2-9, T or 10, J, Q, K, A; any case) and suit (s h d c, or
// the four symbols). Nothing for anything else.
std::optional<Card> parse_card(std::string_view text);

// Best hand among 5, 6 or 7 cards; nothing for a wrong count, a card outside 0..51 or a repeat.
// Among five-card subsets of equal score the first in lexicographic order of input positions
// is the one described.
std::optional<HandRank> evaluate(std::span<const Card> cards);

// Scores exactly five valid cards: the reference for every faster scorer.
int score_five(const Card* five);

} // namespace tallowick
