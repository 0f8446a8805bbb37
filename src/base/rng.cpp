#include "base/rng.h"

#include <random>

namespace tallowick {

Rng Rng::from_entropy()
{
    std::random_device device;
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) | device();
    return Rng(seed);
}

double Rng::uniform()
{
    const std::uint64_t high = next_u32() >> 5; // 27 bits
    const std::uint64_t low = next_u32() >> 6; // 26 bits
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

std::int64_t Rng::integer(std::int64_t low, std::int64_t high)
{
    if (high <= low)
        return low;
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    if (span < 0xffffffffULL)
        return low + static_cast<std::int64_t>(engine_(static_cast<std::uint32_t>(span + 1)));
    // Wide ranges: rejection sampling over 64 random bits.
    const std::uint64_t range = span + 1; // wraps to 0 for the full 64-bit span
    for (;;) {
        const std::uint64_t r = (static_cast<std::uint64_t>(next_u32()) << 32) | next_u32();
        if (range == 0)
            return static_cast<std::int64_t>(r);
        const std::uint64_t limit = ~0ULL - (~0ULL % range);
        if (r < limit)
            return low + static_cast<std::int64_t>(r % range);
    }
}

} // namespace tallowick
