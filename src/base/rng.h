#pragma once

#include <cstdint>

#include <pcg_random.hpp>

namespace tallowick {

// The seedable generator owned by every deciding object (table, opponents, advisor, practice
// builder). Its whole state is one 64-bit integer on pcg32's default stream, so it can be saved
// in a file and restored to continue exactly.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0)
        : engine_(seed)
    {
    }

    // Seeds from the operating system's entropy source.
    static Rng from_entropy();

    void seed(std::uint64_t seed) { engine_.seed(seed); }
    std::uint64_t state() const { return engine_.state(); }
    void set_state(std::uint64_t state) { engine_.set_state(state); }

    std::uint32_t next_u32() { return engine_(); }
    // A uniform real in [0, 1) with 53 random bits.
    double uniform();
    // A uniform real in [low, high).
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    // A uniform integer in [low, high], inclusive, without modulo bias.
    std::int64_t integer(std::int64_t low, std::int64_t high);

private:
    struct Engine : pcg32 {
        using pcg32::pcg32;
        std::uint64_t state() const { return state_; }
        void set_state(std::uint64_t s) { state_ = s; }
    };
    Engine engine_;
};

} // namespace tallowick
