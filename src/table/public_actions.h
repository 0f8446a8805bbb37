#pragma once

#include <vector>

#include "base/json_util.h"
#include "table/table_types.h"

namespace tallowick {

// One betting decision of a hand as the other players saw it: who acted, on which board, and
// the price and size of the decision. Every reader that models players (the starting-hand
// tables, the range model, the computer opponents, the advisor) works from a list of these.
struct PublicAction {
    int seat = 0;
    Action action = Action::Fold;
    std::vector<Card> board; // community cards when the seat acted
    Chips pot = 0; // chips in the pot before the action, blinds included
    Chips cost = 0; // chips the seat had to add to call
    Chips size = 0; // raise increment over the previous highest street bet
    int raises = 0; // raises made earlier on the same street
    int active = 0; // seats still in the hand and not folded just before the action

    bool operator==(const PublicAction&) const = default;
};

void to_json(Json& out, const PublicAction& action);

// The public betting decisions of the hand shown by `view`, in event order. Blinds, street
// changes, refunds and the finish give no element; events past the moment the view shows (a
// street whose board the view does not have yet) are ignored.
std::vector<PublicAction> public_actions(const View& view);

} // namespace tallowick
