#pragma once

#include <gtest/gtest.h>

#include "table/table.h"
#include "table/table_json.h"
#include "support/table_fixtures.h"

namespace tallowick::testing {

// A three-seat hand with the button on seat 0: a preflop raise called twice, a flop bet that one
// seat folds to, then checks down to a showdown won by seat 0's aces.
inline const std::vector<Step> SHOWDOWN_HAND = {
    { 0, "raise", 30 },
    { 1, "call" },
    { 2, "call" },
    { 1, "check" },
    { 2, "check" },
    { 0, "raise", 50 },
    { 1, "fold" },
    { 2, "call", 50 },
    { 2, "check" },
    { 0, "check" },
    { 2, "check" },
    { 0, "check" },
};

inline std::vector<Card> showdown_deck()
{
    // Dealing order is seat 1, seat 2, seat 0.
    return deck_with(
        { { "Kd", "Qd" }, { "7c", "2h" }, { "As", "Ah" } }, { "3s", "8d", "Jc", "4h", "9s" });
}

// The table after the first `steps` actions of the hand above (all of them by default).
inline Table showdown_table(std::size_t steps = SHOWDOWN_HAND.size())
{
    Table table({ 1000, 1000, 1000 }, 5, 10, 7);
    table.set_seat_name(1, "阿岚");
    table.set_seat_name(2, "米洛");
    EXPECT_EQ(table.start_hand(0, showdown_deck()), "");
    play(table,
        std::vector<Step>(
            SHOWDOWN_HAND.begin(), SHOWDOWN_HAND.begin() + static_cast<std::ptrdiff_t>(steps)));
    return table;
}

inline Json showdown_record(std::size_t steps = SHOWDOWN_HAND.size())
{
    return Json(showdown_table(steps).record_state());
}

// The document as it comes back from a file.
inline Json round_trip(const Json& document)
{
    return Json::parse(document.dump());
}

} // namespace tallowick::testing
