#pragma once

#include "table/table_types.h"

namespace tallowick::raise_sizing {

// Turns a wanted size into a raise total the table accepts for the seat to act. Every sizer
// (the bet control, computer opponents, the advisor) goes through these, so a size in big
// blinds or pot fractions always lands on a legal amount. 0 means no raise is possible.

// `target` limited to [min(min_raise_to, max_raise_to), max_raise_to]; 0 when raising is not
// legal. When the stack cannot reach a full minimum raise, the all-in is the only target.
Chips clamp_target(Chips target, const Legal& legal);

// round(bb_amount × bb), halves away from zero, then clamped.
Chips from_bb(double bb_amount, Chips bb, const Legal& legal);

// A raise of `fraction` of the pot after calling, on top of the current bet:
// current_bet + round((pot + to_call) × fraction), clamped; 0 when the view has no legal set.
Chips from_pot(double fraction, const View& view);

} // namespace tallowick::raise_sizing
