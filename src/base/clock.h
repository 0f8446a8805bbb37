#pragma once

#include <cstdint>
#include <functional>

namespace tallowick::clock {

// The one monotonic clock of the engine, in microseconds since an arbitrary start. Every
// wall-clock budget (the advisor's solver phase, per-frame slices measured by engine code) reads
// it here, so a test can replace the source and drive a budget without sleeping.
std::int64_t now_us();
inline std::int64_t now_ms()
{
    return now_us() / 1000;
}

// Replaces the source; an empty function restores the steady clock. Not thread-safe: tests set
// it before any job runs.
void set_source(std::function<std::int64_t()> source);

// Installs a source for the lifetime of a scope and restores the steady clock afterwards.
class ScopedSource {
public:
    explicit ScopedSource(std::function<std::int64_t()> source) { set_source(std::move(source)); }
    ~ScopedSource() { set_source({}); }
    ScopedSource(const ScopedSource&) = delete;
    ScopedSource& operator=(const ScopedSource&) = delete;
};

} // namespace tallowick::clock
