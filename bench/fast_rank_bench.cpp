#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "cards/evaluator.h"
#include "cards/fast_rank.h"
#include "base/rng.h"

namespace {

using tallowick::Card;
namespace fast_rank = tallowick::fast_rank;

// Random hands of `size` distinct cards, stored one after another.
std::vector<Card> random_hands(int count, int size, std::uint64_t seed)
{
    tallowick::Rng rng(seed);
    std::vector<Card> cards;
    cards.reserve(static_cast<std::size_t>(count) * size);
    for (int h = 0; h < count; ++h) {
        std::uint64_t used = 0;
        for (int i = 0; i < size;) {
            const Card card = static_cast<Card>(rng.integer(0, tallowick::DECK_SIZE - 1));
            if ((used >> card & 1U) != 0)
                continue;
            used |= 1ULL << card;
            cards.push_back(card);
            ++i;
        }
    }
    return cards;
}

// Enough hands that the branch predictor cannot learn the flush pattern, few enough to stay in
// the last-level cache.
constexpr int HAND_COUNT = 1 << 16;

template <int Size> void BM_ScoreRandom(benchmark::State& state)
{
    const std::vector<Card> cards = random_hands(HAND_COUNT, Size, 7);
    const Card* const end = cards.data() + cards.size();
    // The scores are summed: handed to DoNotOptimize one by one, a score may stay a memory
    // operand, and the table load it needs is never made.
    for (auto _ : state) {
        std::int64_t checksum = 0;
        for (const Card* at = cards.data(); at != end; at += Size)
            checksum += fast_rank::score(at, Size);
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * HAND_COUNT);
}
BENCHMARK(BM_ScoreRandom<5>);
BENCHMARK(BM_ScoreRandom<7>);

// The same with strengths, which the equity loops compare.
void BM_StrengthRandom7(benchmark::State& state)
{
    const std::vector<Card> cards = random_hands(HAND_COUNT, 7, 7);
    const Card* const end = cards.data() + cards.size();
    for (auto _ : state) {
        std::int64_t checksum = 0;
        for (const Card* at = cards.data(); at != end; at += 7)
            checksum += fast_rank::strength(at, 7);
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * HAND_COUNT);
}
BENCHMARK(BM_StrengthRandom7);

// The same seven-card hands built beforehand, as equity loops hold them: only the lookup is
// timed, of the score or of the strength.
template <int (*Look)(const fast_rank::Hand&)> void BM_Prepared7(benchmark::State& state)
{
    const std::vector<Card> cards = random_hands(HAND_COUNT, 7, 7);
    std::vector<fast_rank::Hand> hands;
    hands.reserve(HAND_COUNT);
    for (std::size_t at = 0; at < cards.size(); at += 7)
        hands.push_back(fast_rank::Hand {}.add(std::span<const Card>(&cards[at], 7)));
    for (auto _ : state) {
        std::int64_t checksum = 0;
        for (const fast_rank::Hand& hand : hands)
            checksum += Look(hand);
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations() * HAND_COUNT);
}
BENCHMARK(BM_Prepared7<fast_rank::score>)->Name("BM_ScorePrepared7");
BENCHMARK(BM_Prepared7<fast_rank::strength>)->Name("BM_StrengthPrepared7");

// Every seven-card hand from a full deck, built one card per loop level; the checksum keeps
// the scores (or strengths) alive.
template <int (*Look)(const fast_rank::Hand&)> void BM_EnumerateSeven(benchmark::State& state)
{
    constexpr int N = tallowick::DECK_SIZE;
    std::int64_t hands = 0;
    for (auto _ : state) {
        std::int64_t checksum = 0;
        for (Card a = 0; a < N; ++a) {
            const fast_rank::Hand h1 = fast_rank::Hand {}.add(a);
            for (Card b = a + 1; b < N; ++b) {
                const fast_rank::Hand h2 = h1.add(b);
                for (Card c = b + 1; c < N; ++c) {
                    const fast_rank::Hand h3 = h2.add(c);
                    for (Card d = c + 1; d < N; ++d) {
                        const fast_rank::Hand h4 = h3.add(d);
                        for (Card e = d + 1; e < N; ++e) {
                            const fast_rank::Hand h5 = h4.add(e);
                            for (Card f = e + 1; f < N; ++f) {
                                const fast_rank::Hand h6 = h5.add(f);
                                for (Card g = f + 1; g < N; ++g)
                                    checksum += Look(h6.add(g));
                            }
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(checksum);
        hands += 133'784'560;
    }
    state.SetItemsProcessed(hands);
}
BENCHMARK(BM_EnumerateSeven<fast_rank::score>)
    ->Name("BM_EnumerateSeven")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumerateSeven<fast_rank::strength>)
    ->Name("BM_EnumerateSevenStrength")
    ->Unit(benchmark::kMillisecond);

// The all-hands census that `tallowick-cli eval --all 7` prints, on every core.
void BM_CensusSeven(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fast_rank::census(7));
    state.SetItemsProcessed(state.iterations() * 133'784'560);
}
BENCHMARK(BM_CensusSeven)->Unit(benchmark::kMillisecond)->UseRealTime();

// The describing evaluator on the same kind of hands, for comparison.
void BM_EvaluateRandom7(benchmark::State& state)
{
    const std::vector<Card> cards = random_hands(4096, 7, 7);
    std::size_t at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tallowick::evaluate(std::span<const Card>(&cards[at], 7)));
        at = at + 7 == cards.size() ? 0 : at + 7;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateRandom7);

} // namespace

BENCHMARK_MAIN();
