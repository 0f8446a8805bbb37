#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "base/rng.h"
#include "cards/evaluator.h"
#include "cards/fast_rank.h"
#include "support/cards.h"

namespace tallowick {
namespace {

using testing::cards_of;

int reference(std::span<const Card> cards)
{
    return evaluate(cards).value().score;
}

// The rank keys of every multiset of at most seven ranks with at most four of each.
std::vector<std::uint32_t> rank_keys(int smallest)
{
    std::vector<std::uint32_t> keys;
    fast_rank::detail::for_each_rank_multiset([&](const auto&, int size, std::uint32_t key) {
        if (size >= smallest)
            keys.push_back(key);
    });
    return keys;
}

TEST(FastRank, RankKeysNameEveryMultisetOfFiveToSevenRanks)
{
    EXPECT_EQ(rank_keys(0).size(), 76155U);
    std::vector<std::uint32_t> keys = rank_keys(5);
    EXPECT_EQ(keys.size(), 73775U);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    // The rows the offsets cover end at the largest key, which stays clear of the suit counters.
    EXPECT_EQ(keys.back() >> fast_rank::detail::ROW_BITS, fast_rank::detail::ROW_COUNT - 1);
    EXPECT_LT(keys.back(), 1U << 26);
}

// The committed row offsets give every key of five to seven ranks its own slot, and leave none of
// the table unreached at its end.
TEST(FastRank, RowOffsetsGiveEveryRankKeyItsOwnSlot)
{
    std::vector<std::uint32_t> slots;
    for (std::uint32_t key : rank_keys(5))
        slots.push_back(fast_rank::detail::rank_slot(key));
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end());
    EXPECT_EQ(slots.back(), static_cast<std::uint32_t>(fast_rank::detail::RANK_SLOTS - 1));
}

TEST(FastRank, HandPickedHandsMatchTheEvaluator)
{
    const char* hands[] = {
        "As 2d 3c 4h 5s",
        "Ah 2h 3h 4h 5h 6d 7c",
        "6h 7h 8h 9h Th Jh Qh",
        "Ah Jh 9h 5h 2h 3d 4c",
        "9s 9d 9h 9c Ks Kd Kh",
        "9s 9d 9h 5c 5s 5d Ah",
        "Ks Kd 8h 8c 6s 6d 2h",
        "2c 3d 4h 5s 7c 8d",
        "Ac Kc Qc Jc 9c 8c",
        "2s 2h 2d 3s 3h 4c",
        "Td Jd Qd Kd Ad 9d 8d",
    };
    for (const char* text : hands) {
        const std::vector<Card> cards = cards_of(text);
        EXPECT_EQ(fast_rank::score(cards), reference(cards)) << text;
        EXPECT_EQ(fast_rank::score(fast_rank::Hand {}.add(cards)), reference(cards)) << text;
        EXPECT_EQ(fast_rank::strength(cards), fast_rank::strength(fast_rank::Hand {}.add(cards)))
            << text;
    }
    // The weakest hand there is and the strongest.
    EXPECT_EQ(fast_rank::strength(cards_of("7c 5d 4h 3s 2c")), 0);
    EXPECT_EQ(fast_rank::strength(cards_of("Ts Js Qs Ks As 2d 3c")),
        fast_rank::detail::STRENGTH_COUNT - 1);
}

TEST(FastRank, RandomSixAndSevenCardHandsMatchTheEvaluator)
{
    constexpr int COUNT = 150'000;
    for (int size : { 6, 7 }) {
        Rng rng(20'240'601 + size);
        std::vector<Card> cards;
        for (int h = 0; h < COUNT; ++h) {
            std::uint64_t used = 0;
            for (int i = 0; i < size;) {
                const auto card = static_cast<Card>(rng.integer(0, DECK_SIZE - 1));
                if ((used >> card & 1U) == 0) {
                    used |= 1ULL << card;
                    cards.push_back(card);
                    ++i;
                }
            }
        }
        std::atomic<int> mismatches = 0;
        std::atomic<int> first = -1;
        tbb::parallel_for(tbb::blocked_range<int>(0, COUNT), [&](const tbb::blocked_range<int>& r) {
            for (int h = r.begin(); h != r.end(); ++h) {
                const std::span<const Card> hand(
                    &cards[static_cast<std::size_t>(h) * size], static_cast<std::size_t>(size));
                const int expected = reference(hand);
                // Each hand's strength against the one before it orders as the scores do.
                const std::span<const Card> before(
                    &cards[static_cast<std::size_t>(h > 0 ? h - 1 : 1) * size],
                    static_cast<std::size_t>(size));
                const int strength = fast_rank::strength(hand);
                const auto sign = [](int x) { return (x > 0) - (x < 0); };
                if (fast_rank::score(hand) != expected
                    || fast_rank::score(fast_rank::Hand {}.add(hand)) != expected
                    || fast_rank::strength(fast_rank::Hand {}.add(hand)) != strength
                    || sign(strength - fast_rank::strength(before))
                        != sign(expected - reference(before))) {
                    ++mismatches;
                    int none = -1;
                    first.compare_exchange_strong(none, h);
                }
            }
        });
        EXPECT_EQ(mismatches, 0) << "first: "
                                 << (first < 0 ? std::string()
                                               : cards_text(std::span<const Card>(
                                                   &cards[static_cast<std::size_t>(first) * size],
                                                   static_cast<std::size_t>(size))));
    }
}

TEST(FastRank, EveryFiveCardHandMatchesTheEvaluatorExhaustive)
{
    constexpr int N = DECK_SIZE;
    std::atomic<std::int64_t> hands = 0;
    std::atomic<int> mismatches = 0;
    std::vector<std::atomic<bool>> seen(9 * evaluator::SCORE_CATEGORY);
    // The strength each score came with; a score seen with two strengths is a mismatch.
    std::vector<std::atomic<int>> strength_of(9 * evaluator::SCORE_CATEGORY);
    for (std::atomic<int>& s : strength_of)
        s.store(-1, std::memory_order_relaxed);
    tbb::parallel_for(0, N, [&](int a) {
        std::int64_t local = 0;
        for (Card b = a + 1; b < N; ++b)
            for (Card c = b + 1; c < N; ++c)
                for (Card d = c + 1; d < N; ++d)
                    for (Card e = d + 1; e < N; ++e) {
                        const std::array<Card, 5> cards = { a, b, c, d, e };
                        const int expected = reference(cards);
                        if (fast_rank::score(cards) != expected)
                            ++mismatches;
                        seen[expected].store(true, std::memory_order_relaxed);
                        int none = -1;
                        const int strength = fast_rank::strength(cards);
                        if (!strength_of[expected].compare_exchange_strong(none, strength)
                            && none != strength)
                            ++mismatches;
                        ++local;
                    }
        hands += local;
    });
    EXPECT_EQ(hands, 2'598'960);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 7462);
    // Every score of five cards occurs, so the strengths must number the scores from the lowest.
    int place = 0;
    for (std::size_t score = 0; score < seen.size(); ++score)
        if (seen[score]) {
            EXPECT_EQ(strength_of[score], place) << score;
            ++place;
        }
}

// Published counts of poker hands by category, for every hand of five, six and seven cards.
TEST(FastRank, CensusMatchesPublishedCountsExhaustive)
{
    struct Case {
        int size;
        std::int64_t hands;
        std::array<std::int64_t, 9> categories;
        int distinct;
    };
    const Case cases[] = {
        { 5, 2'598'960, { 1'302'540, 1'098'240, 123'552, 54'912, 10'200, 5'108, 3'744, 624, 40 },
            7462 },
        { 6, 20'358'520,
            { 6'612'900, 9'730'740, 2'532'816, 732'160, 361'620, 205'792, 165'984, 14'664, 1'844 },
            6075 },
        { 7, 133'784'560,
            { 23'294'460, 58'627'800, 31'433'400, 6'461'620, 6'180'020, 4'047'644, 3'473'184,
                224'848, 41'584 },
            4824 },
    };
    for (const Case& c : cases) {
        const fast_rank::Census census = fast_rank::census(c.size);
        EXPECT_EQ(census.hands, c.hands) << c.size;
        EXPECT_EQ(census.categories, c.categories) << c.size;
        EXPECT_EQ(census.distinct_scores, c.distinct) << c.size;
    }
    // The thread count changes nothing but speed.
    const fast_rank::Census one = fast_rank::census(5, 1);
    EXPECT_EQ(one.categories, cases[0].categories);
    EXPECT_EQ(one.distinct_scores, cases[0].distinct);
}

TEST(FastRank, CensusRefusesOtherSizes)
{
    EXPECT_THROW(fast_rank::census(4), std::invalid_argument);
    EXPECT_THROW(fast_rank::census(8), std::invalid_argument);
}

} // namespace
} // namespace tallowick
