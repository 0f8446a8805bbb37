#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "base/rng.h"

namespace tallowick {
namespace {

// pcg32 written out from its published definition (64-bit LCG, XSH-RR output of the old
// state), so saved states stay meaningful whatever library version we build against.
struct ReferencePcg32 {
    std::uint64_t state;
    std::uint64_t increment;

    static ReferencePcg32 seeded(std::uint64_t seed, std::uint64_t increment)
    {
        ReferencePcg32 r { 0, increment };
        r.next();
        r.state += seed;
        r.next();
        return r;
    }

    std::uint32_t next()
    {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ULL + increment;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        const auto rot = static_cast<unsigned>(old >> 59);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
};

constexpr std::uint64_t DEFAULT_INCREMENT = 1442695040888963407ULL;

TEST(Rng, MatchesPublishedPcg32Sequence)
{
    // The reference reproduces the published demo values for seed 42 on stream 54 ...
    ReferencePcg32 demo = ReferencePcg32::seeded(42, (54u << 1) | 1u);
    EXPECT_EQ(demo.state, 1753877967969059832ULL);
    for (std::uint32_t expected :
        { 0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu })
        EXPECT_EQ(demo.next(), expected);

    // ... and Rng is exactly that generator on the default stream.
    for (std::uint64_t seed : { 0ULL, 42ULL, 0xdeadbeefcafef00dULL }) {
        ReferencePcg32 reference = ReferencePcg32::seeded(seed, DEFAULT_INCREMENT);
        Rng rng(seed);
        EXPECT_EQ(rng.state(), reference.state);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(rng.next_u32(), reference.next()) << "seed " << seed << " draw " << i;
    }
}

TEST(Rng, SeedAndSavedStateReproduceTheStream)
{
    Rng a(2024);
    Rng b(7);
    b.seed(2024);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(a.next_u32(), b.next_u32());

    // A state saved mid-stream continues exactly, across every kind of draw.
    const std::uint64_t saved = a.state();
    std::array<double, 3> first {};
    for (double& x : first)
        x = a.uniform() + static_cast<double>(a.integer(-1000, 1000)) + a.next_u32();
    Rng c(99);
    c.set_state(saved);
    EXPECT_EQ(c.state(), saved);
    for (double x : first)
        EXPECT_EQ(c.uniform() + static_cast<double>(c.integer(-1000, 1000)) + c.next_u32(), x);
    EXPECT_EQ(c.state(), a.state());

    EXPECT_NE(Rng(1).next_u32(), Rng(2).next_u32());
}

TEST(Rng, UniformStaysInUnitIntervalAndSpreadsEvenly)
{
    Rng rng(11);
    std::array<int, 10> buckets {};
    bool finer_than_32_bits = false;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const double u = rng.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ++buckets[static_cast<std::size_t>(u * 10)];
        const double scaled = u * 4294967296.0;
        finer_than_32_bits |= scaled != static_cast<double>(static_cast<std::uint64_t>(scaled));
    }
    for (int count : buckets)
        EXPECT_NEAR(count, draws / 10, 600);
    EXPECT_TRUE(finer_than_32_bits);

    const double x = Rng(3).uniform(-2.0, 5.0);
    EXPECT_GE(x, -2.0);
    EXPECT_LT(x, 5.0);
}

TEST(Rng, IntegerCoversBothEndsAndStaysInRange)
{
    struct Case {
        std::int64_t low;
        std::int64_t high;
    };
    const Case narrow[] = { { 1, 6 }, { -3, 3 }, { 0, 1 }, { 51, 52 } };
    Rng rng(5);
    for (const Case& c : narrow) {
        bool saw_low = false;
        bool saw_high = false;
        for (int i = 0; i < 2000; ++i) {
            const std::int64_t v = rng.integer(c.low, c.high);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
            saw_low |= v == c.low;
            saw_high |= v == c.high;
        }
        EXPECT_TRUE(saw_low && saw_high) << c.low << ".." << c.high;
    }

    // Spans at and past 32 bits take the wide path; they must still respect the bounds.
    constexpr auto MIN = std::numeric_limits<std::int64_t>::min();
    constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
    const Case wide[] = { { 0, 0xfffffffeLL }, { 0, 0xffffffffLL }, { -(1LL << 40), 1LL << 40 },
        { MIN, MIN + (1LL << 33) }, { MAX - (1LL << 35), MAX }, { MIN, MAX } };
    for (const Case& c : wide) {
        for (int i = 0; i < 500; ++i) {
            const std::int64_t v = rng.integer(c.low, c.high);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
        }
    }

    // An empty or reversed range gives its low end without drawing.
    const std::uint64_t before = rng.state();
    EXPECT_EQ(rng.integer(9, 9), 9);
    EXPECT_EQ(rng.integer(4, 2), 4);
    EXPECT_EQ(rng.state(), before);
}

} // namespace
} // namespace tallowick
