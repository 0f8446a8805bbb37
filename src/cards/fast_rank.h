#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "cards/evaluator.h"

// Fast hand scoring for the hot loops: equity sampling, range enumeration and solvers. It gives
// exactly the scores of `evaluate`, without validation or a description, in a few nanoseconds
// per hand.
//
// A hand is two words built by adding cards. The first adds each card's precomputed value: one
// 4-bit counter per suit and an additive key of the hand's ranks. The second is the set of card
// numbers, so each suit's ranks form a 13-bit lane. When five or more cards share a suit the
// score is read from a table indexed by that suit's lane; otherwise the rank key's row base and
// column give its slot, and the score is read from there. Next to the scores the tables hold
// each hand's strength, its place among all scores in 16 bits, for loops that only compare. The
// row bases (32 KB) are generated and committed; the score and strength tables (about 540 KB)
// are built once when the program starts, so nothing here may be called from another
// translation unit's static initialiser.

namespace tallowick::fast_rank {

namespace detail {

// Per-rank weights of the rank key, deuce first, each the smallest that keeps every multiset
// of at most seven ranks (at most four of each) on its own sum; a test checks it. The largest
// key, four aces and three kings, is below 2^25.
inline constexpr std::array<std::uint32_t, RANK_COUNT> RANK_WEIGHTS
    = { 1, 5, 24, 112, 521, 2247, 9244, 30823, 103066, 250154, 667453, 1526359, 3453520 };

// Calls visit(counts, size, key) for every multiset of at most seven ranks with at most four of
// each: its count of each rank, its number of ranks and its rank key. The tables, the generator
// of their row bases and the tests walk the same multisets in the same order.
template <typename Visit> void for_each_rank_multiset(const Visit& visit)
{
    std::array<int, RANK_COUNT> counts {};
    auto fill = [&](auto& self, int rank, int size, std::uint32_t key) -> void {
        if (rank == RANK_COUNT) {
            visit(std::as_const(counts), size, key);
            return;
        }
        for (int n = 0; n <= 4 && size + n <= 7; ++n) {
            counts[static_cast<std::size_t>(rank)] = n;
            self(self, rank + 1, size + n, key + n * RANK_WEIGHTS[static_cast<std::size_t>(rank)]);
        }
        counts[static_cast<std::size_t>(rank)] = 0;
    };
    fill(fill, 0, 0, 0);
}

// A key's low ROW_BITS bits pick its row, the bits above its column; each row has a base, and a
// key's slot is its row's base plus its column. Taking the row from the low bits spreads the keys
// evenly over the rows, so the rows interleave to fill most of the table. The bases are generated
// by tools/fast_rank_gen.cpp into fast_rank_rows.inc.
inline constexpr int ROW_BITS = 13;
inline constexpr std::uint32_t ROW_MASK = (1U << ROW_BITS) - 1;
inline constexpr int RANK_SLOTS = 82009;
extern const std::uint32_t ROW_BASE[1U << ROW_BITS];

// The key sits in the first word's low 32 bits, the suit counters above it.
inline constexpr int SUIT_SHIFT = 32;

// The suit counters take 16 bits from SUIT_SHIFT. Each starts at 3, so a counter's top bit is
// set exactly when its suit holds five or more cards.
inline constexpr std::uint64_t SUIT_BIAS = std::uint64_t { 0x3333 } << SUIT_SHIFT;
inline constexpr std::uint64_t FLUSH_BITS = std::uint64_t { 0x8888 } << SUIT_SHIFT;

// Per-card addends of a hand's first word: the card's rank weight plus one in its suit's counter.
inline constexpr std::array<std::uint64_t, DECK_SIZE> CARD_RANKS = [] {
    std::array<std::uint64_t, DECK_SIZE> bits {};
    for (Card card = 0; card < DECK_SIZE; ++card)
        bits[card] = RANK_WEIGHTS[rank_of(card)] + (1ULL << (SUIT_SHIFT + 4 * suit_of(card)));
    return bits;
}();

// The number of different scores of five to seven cards; strengths run from 0 to one less.
inline constexpr int STRENGTH_COUNT = 7462;

struct Tables {
    Tables();
    // By rank slot, and by the rank mask of a flush suit (filled for masks of five ranks or more).
    std::int32_t rank_score[RANK_SLOTS];
    std::int32_t flush_score[1 << 13];
    std::uint16_t rank_strength[RANK_SLOTS];
    std::uint16_t flush_strength[1 << 13];
};
extern const Tables TABLES;

inline std::uint32_t rank_slot(std::uint64_t ranks)
{
    const auto key = static_cast<std::uint32_t>(ranks);
    return ROW_BASE[key & ROW_MASK] + (key >> ROW_BITS);
}

// Where the flush suit's rank lane starts in the second word, from the first word of a hand
// that has one.
inline int flush_lane(std::uint64_t ranks)
{
    // Suit s has its counter's top bit at 4s + 3 of the counters and its rank lane at 13s, since
    // a card's bit there is its own number. The counters are shifted down first, so the hot path's
    // flush test stays a plain test rather than a kept mask.
    const auto counters = static_cast<std::uint32_t>(ranks >> SUIT_SHIFT) & 0x8888U;
    return (std::countr_zero(counters) >> 2) * RANK_COUNT;
}

// How many cards a hand's first word counts, from its suit counters.
constexpr int card_count(std::uint64_t ranks)
{
    const std::uint64_t suits = ranks >> SUIT_SHIFT;
    return static_cast<int>(
               (suits & 0xF) + (suits >> 4 & 0xF) + (suits >> 8 & 0xF) + (suits >> 12 & 0xF))
        - 12;
}

} // namespace detail

// A hand being built card by card, for enumerations: nested loops add one card per level (two
// integer operations) and score only the complete hands. The empty hand is the default. Only a
// hand of five to seven distinct cards may be scored: anything else reads outside the tables.
struct Hand {
    std::uint64_t ranks = detail::SUIT_BIAS;
    std::uint64_t suits = 0;

    constexpr Hand add(Card card) const
    {
        return { ranks + detail::CARD_RANKS[card], suits | std::uint64_t { 1 } << card };
    }
    constexpr Hand add(std::span<const Card> cards) const
    {
        Hand hand = *this;
        for (Card card : cards)
            hand = hand.add(card);
        return hand;
    }
};

namespace detail {

// Which table a hand reads: by rank slot, or by the flush suit's rank mask.
template <typename Value>
inline Value look_up(
    const Hand& hand, const Value (&by_rank)[RANK_SLOTS], const Value (&by_flush)[1 << 13])
{
    // Debug builds catch a wrong count or a repeated card (which the counters see but the
    // masks do not).
    assert(card_count(hand.ranks) >= 5 && card_count(hand.ranks) <= 7);
    assert(card_count(hand.ranks) == std::popcount(hand.suits));
    if ((hand.ranks & FLUSH_BITS) != 0) [[unlikely]]
        return by_flush[(hand.suits >> flush_lane(hand.ranks)) & 0x1FFF];
    return by_rank[rank_slot(hand.ranks)];
}

// Both words of every card, side by side, so that adding a card is one load and one vector add
// (distinct cards never carry between the bits of the second word).
using Words = std::uint64_t __attribute__((vector_size(16)));
struct alignas(16) CardWords {
    std::uint64_t ranks;
    std::uint64_t suits;
};
inline constexpr std::array<CardWords, DECK_SIZE> CARD_WORDS = [] {
    std::array<CardWords, DECK_SIZE> words {};
    for (Card card = 0; card < DECK_SIZE; ++card)
        words[card] = { CARD_RANKS[card], std::uint64_t { 1 } << card };
    return words;
}();

inline Hand hand_of(const Card* cards, int count)
{
    Words sum = { SUIT_BIAS, 0 };
    for (int i = 0; i < count; ++i) {
        Words card;
        std::memcpy(&card, &CARD_WORDS[cards[i]], sizeof card);
        sum += card;
    }
    return { sum[0], sum[1] };
}

} // namespace detail

// Score of a hand of five to seven cards, as `evaluate` would give it.
inline int score(const Hand& hand)
{
    return detail::look_up(hand, detail::TABLES.rank_score, detail::TABLES.flush_score);
}

// The hand's place among all scores of five to seven cards, from 0 (seven high) to
// STRENGTH_COUNT - 1 (a royal flush): one hand beats another exactly when its strength is
// higher, and they split exactly when the strengths are equal. Cheaper than the score (a 16-bit
// table), for loops that only compare hands.
inline int strength(const Hand& hand)
{
    return detail::look_up(hand, detail::TABLES.rank_strength, detail::TABLES.flush_strength);
}

// Score of the best five-card hand among five to seven valid, distinct cards; equal to
// `evaluate(cards)->score` for every such input. No validation: the hot path of sampling and
// solving calls this.
inline int score(const Card* cards, int count)
{
    assert(count >= 5 && count <= 7);
    return score(detail::hand_of(cards, count));
}
inline int score(std::span<const Card> cards)
{
    return score(cards.data(), static_cast<int>(cards.size()));
}
inline int strength(const Card* cards, int count)
{
    assert(count >= 5 && count <= 7);
    return strength(detail::hand_of(cards, count));
}
inline int strength(std::span<const Card> cards)
{
    return strength(cards.data(), static_cast<int>(cards.size()));
}

// How every hand of one size from a full deck scores: the number of hands, the number per
// category (high card first) and how many different scores occur.
struct Census {
    std::int64_t hands = 0;
    std::array<std::int64_t, 9> categories {};
    int distinct_scores = 0;
};

// Scores all hands of `size` cards (5, 6 or 7) on up to `threads` threads (0 for one per core).
// Throws std::invalid_argument for any other size.
Census census(int size, int threads = 0);

} // namespace tallowick::fast_rank
