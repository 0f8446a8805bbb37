#include "base/clock.h"

#include <chrono>

namespace tallowick::clock {

namespace {

std::function<std::int64_t()>& source()
{
    static std::function<std::int64_t()> current;
    return current;
}

} // namespace

std::int64_t now_us()
{
    if (const auto& custom = source())
        return custom();
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void set_source(std::function<std::int64_t()> source_fn)
{
    source() = std::move(source_fn);
}

} // namespace tallowick::clock
