#include "table/raise_sizing.h"

#include <algorithm>
#include <cmath>

namespace tallowick::raise_sizing {

Chips clamp_target(Chips target, const Legal& legal)
{
    if (legal.empty() || !legal.raise)
        return 0;
    const Chips low = std::min(legal.min_raise_to, legal.max_raise_to);
    return std::clamp(target, low, legal.max_raise_to);
}

namespace {

// std::llround rounds halves away from zero, as sizes do; the clamp keeps absurd inputs in range.
Chips round_chips(double value)
{
    if (!std::isfinite(value))
        return value > 0 ? INT64_MAX / 4 : 0;
    return std::llround(std::clamp(value, -1e15, 1e15));
}

} // namespace

Chips from_bb(double bb_amount, Chips bb, const Legal& legal)
{
    return clamp_target(round_chips(bb_amount * static_cast<double>(bb)), legal);
}

Chips from_pot(double fraction, const View& view)
{
    if (view.legal.empty())
        return 0;
    const double added = static_cast<double>(view.pot + view.legal.to_call) * fraction;
    return clamp_target(view.current_bet + round_chips(added), view.legal);
}

} // namespace tallowick::raise_sizing
