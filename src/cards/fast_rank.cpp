#include "cards/fast_rank.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

namespace tallowick::fast_rank {

namespace detail {

namespace {

constexpr unsigned bit(int rank)
{
    return 1U << rank;
}
int highest(unsigned mask)
{
    return static_cast<int>(std::bit_width(mask)) - 1;
}

// A score from its category, the leading rank indices, then the `take` highest ranks of
// `rest`; the digits are rank values (index plus 2), padded with zeros to five.
int make_score(int category, std::initializer_list<int> leading, unsigned rest = 0, int take = 0)
{
    int score = category;
    int digits = 0;
    for (int rank : leading) {
        score = score * 15 + rank + 2;
        ++digits;
    }
    for (; take > 0; --take) {
        const int rank = highest(rest);
        rest &= ~bit(rank);
        score = score * 15 + rank + 2;
        ++digits;
    }
    for (; digits < 5; ++digits)
        score *= 15;
    return score;
}

// Rank index of the top card of the best straight in a rank mask (3, the five, for the wheel),
// or -1 when there is none.
int straight_top(unsigned mask)
{
    for (int top = 12; top >= 4; --top) {
        const unsigned run = 0x1FU << (top - 4);
        if ((mask & run) == run)
            return top;
    }
    constexpr unsigned wheel = 0x100F; // ace, deuce, three, four, five
    return (mask & wheel) == wheel ? 3 : -1;
}

// Best score without a flush, from the number of cards of each rank (five to seven in all).
int score_ranks(const std::array<int, RANK_COUNT>& count)
{
    unsigned present = 0;
    unsigned pairs = 0;
    unsigned trips = 0;
    unsigned quads = 0;
    // Without branches: this runs for every table slot when the program starts.
    for (int rank = 0; rank < RANK_COUNT; ++rank) {
        present |= static_cast<unsigned>(count[rank] >= 1) << rank;
        pairs |= static_cast<unsigned>(count[rank] >= 2) << rank;
        trips |= static_cast<unsigned>(count[rank] >= 3) << rank;
        quads |= static_cast<unsigned>(count[rank] >= 4) << rank;
    }
    if (quads != 0) {
        const int q = highest(quads);
        return make_score(7, { q }, present & ~bit(q), 1);
    }
    if (trips != 0) {
        // A second set of trips counts as the pair of a full house.
        const int t = highest(trips);
        const unsigned others = pairs & ~bit(t);
        if (others != 0)
            return make_score(6, { t, highest(others) });
    }
    if (const int top = straight_top(present); top >= 0)
        return make_score(4, { top });
    if (trips != 0) {
        const int t = highest(trips);
        return make_score(3, { t }, present & ~bit(t), 2);
    }
    if (std::popcount(pairs) >= 2) {
        // With three pairs the lowest one can still supply the kicker.
        const int high = highest(pairs);
        const int low = highest(pairs & ~bit(high));
        return make_score(2, { high, low }, present & ~bit(high) & ~bit(low), 1);
    }
    if (pairs != 0) {
        const int p = highest(pairs);
        return make_score(1, { p }, present & ~bit(p), 3);
    }
    return make_score(0, {}, present, 5);
}

// Score of a flush whose suit holds the ranks in `mask` (five or more of them). With at most
// seven cards nothing but a straight flush can beat a flush.
int score_suited(unsigned mask)
{
    if (const int top = straight_top(mask); top >= 0)
        return make_score(8, { top });
    return make_score(5, {}, mask, 5);
}

} // namespace

const std::uint32_t ROW_OFFSET[ROW_COUNT] = {
#include "cards/fast_rank_rows.inc"
};

// Every multiset of five to seven ranks gets its score in the slot its key names, every rank
// mask of a flush suit its score by mask; then each score is replaced by its place among all of
// them, and each place keeps its score.
Tables::Tables()
    : rank_strength {}
    , flush_strength {}
    , score {}
{
    // Any mistake in the row offsets would make non-flush scores wrong, so check them: no slot
    // may be reached twice or lie outside the table. There is nobody to report to this early;
    // stop.
    std::vector<bool> written(RANK_SLOTS);
    std::vector<std::uint32_t> slots;
    std::vector<int> rank_scores;
    for_each_rank_multiset(
        [&](const std::array<int, RANK_COUNT>& counts, int size, std::uint32_t key) {
            if (size < 5)
                return;
            const std::uint32_t slot = rank_slot(key);
            if (slot >= RANK_SLOTS || written[slot])
                std::abort();
            written[slot] = true;
            slots.push_back(slot);
            rank_scores.push_back(score_ranks(counts));
        });

    // Masks of more than seven ranks are never read; they stay out of the ranking.
    std::vector<unsigned> masks;
    std::vector<int> flush_scores;
    for (unsigned mask = 0; mask < (1U << 13); ++mask) {
        if (std::popcount(mask) >= 5 && std::popcount(mask) <= 7) {
            masks.push_back(mask);
            flush_scores.push_back(score_suited(mask));
        }
    }

    std::vector<int> scores = rank_scores;
    scores.insert(scores.end(), flush_scores.begin(), flush_scores.end());
    std::sort(scores.begin(), scores.end());
    scores.erase(std::unique(scores.begin(), scores.end()), scores.end());
    if (scores.size() != STRENGTH_COUNT)
        std::abort();
    std::copy(scores.begin(), scores.end(), score);
    const auto place = [&](int value) {
        return static_cast<std::uint16_t>(
            std::lower_bound(scores.begin(), scores.end(), value) - scores.begin());
    };
    for (std::size_t i = 0; i < slots.size(); ++i)
        rank_strength[slots[i]] = place(rank_scores[i]);
    for (std::size_t i = 0; i < masks.size(); ++i)
        flush_strength[masks[i]] = place(flush_scores[i]);
}

const Tables TABLES;

} // namespace detail

namespace {

inline constexpr int SCORE_LIMIT = 9 * evaluator::SCORE_CATEGORY;

struct Tally {
    std::array<std::int64_t, 9> categories {};
    std::vector<std::uint64_t> seen = std::vector<std::uint64_t>(SCORE_LIMIT / 64 + 1);

    void count(int score)
    {
        ++categories[score / evaluator::SCORE_CATEGORY];
        seen[score >> 6] |= 1ULL << (score & 63);
    }
};

// Every way to complete `hand` with `Left` more cards numbered `from` or higher.
template <int Left> void walk(Hand hand, Card from, Tally& tally)
{
    if constexpr (Left == 0) {
        tally.count(score(hand));
    } else {
        for (Card card = from; card <= DECK_SIZE - Left; ++card)
            walk<Left - 1>(hand.add(card), card + 1, tally);
    }
}

} // namespace

Census census(int size, int threads)
{
    if (size < 5 || size > 7)
        throw std::invalid_argument("census: hands have 5, 6 or 7 cards");

    // The work is split by the two lowest cards.
    std::vector<std::array<Card, 2>> pairs;
    for (Card a = 0; a < DECK_SIZE; ++a)
        for (Card b = a + 1; b < DECK_SIZE; ++b)
            pairs.push_back({ a, b });

    tbb::enumerable_thread_specific<Tally> tallies;
    tbb::task_arena arena(threads > 0 ? threads : tbb::task_arena::automatic);
    arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, pairs.size(), 1),
            [&](const tbb::blocked_range<std::size_t>& range) {
                Tally& tally = tallies.local();
                for (std::size_t i = range.begin(); i != range.end(); ++i) {
                    const Hand hand = Hand {}.add(pairs[i][0]).add(pairs[i][1]);
                    const Card next = pairs[i][1] + 1;
                    if (size == 5)
                        walk<3>(hand, next, tally);
                    else if (size == 6)
                        walk<4>(hand, next, tally);
                    else
                        walk<5>(hand, next, tally);
                }
            });
    });

    Census result;
    std::vector<std::uint64_t> seen(SCORE_LIMIT / 64 + 1);
    for (const Tally& tally : tallies) {
        for (int c = 0; c < 9; ++c)
            result.categories[c] += tally.categories[c];
        for (std::size_t w = 0; w < seen.size(); ++w)
            seen[w] |= tally.seen[w];
    }
    for (std::int64_t n : result.categories)
        result.hands += n;
    for (std::uint64_t word : seen)
        result.distinct_scores += std::popcount(word);
    return result;
}

} // namespace tallowick::fast_rank
