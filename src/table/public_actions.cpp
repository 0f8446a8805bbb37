#include "base/json_util.h"
#include "table/public_actions.h"

#include <algorithm>
#include <cstddef>

namespace tallowick {

void to_json(Json& out, const PublicAction& action)
{
    out = Json::object();
    out["seat"] = action.seat;
    out["action"] = std::string(action_name(action.action));
    out["board"] = action.board;
    out["pot"] = action.pot;
    out["cost"] = action.cost;
    out["size"] = action.size;
    out["raises"] = action.raises;
    out["active"] = action.active;
}

std::vector<PublicAction> public_actions(const View& view)
{
    const std::size_t seat_count = view.seats.size();
    std::vector<PublicAction> out;
    std::vector<Chips> street_bets(seat_count, 0);
    std::vector<Card> board;
    Chips pot = 0;
    Chips highest = 0;
    int raises = 0;
    int active = static_cast<int>(std::count_if(
        view.seats.begin(), view.seats.end(), [](const Seat& s) { return s.in_hand; }));
    const auto inside
        = [&](int seat) { return seat >= 0 && static_cast<std::size_t>(seat) < seat_count; };

    for (const Event& event : view.events) {
        switch (event.kind) {
        case EventKind::Blind: {
            if (!inside(event.seat))
                break;
            const Chips amount = std::max<Chips>(0, event.amount);
            street_bets[static_cast<std::size_t>(event.seat)] = amount;
            pot += amount;
            highest = std::max(highest, amount);
            break;
        }
        case EventKind::Street: {
            // A street the view has not reached yet means the events run ahead of the view.
            if (event.board.size() > view.board.size()
                || !std::equal(event.board.begin(), event.board.end(), view.board.begin()))
                return out;
            board = event.board;
            std::fill(street_bets.begin(), street_bets.end(), 0);
            highest = 0;
            raises = 0;
            break;
        }
        case EventKind::Action: {
            if (!inside(event.seat))
                break;
            const auto seat = static_cast<std::size_t>(event.seat);
            const Chips paid = std::max<Chips>(0, event.paid);
            const Chips to = std::max<Chips>(0, event.to);
            PublicAction action;
            action.seat = event.seat;
            action.action = event.action;
            action.board = board;
            action.pot = pot;
            action.cost = std::max<Chips>(0, highest - street_bets[seat]);
            action.size = std::max<Chips>(0, to - highest);
            action.raises = raises;
            action.active = active;
            out.push_back(std::move(action));
            pot += paid;
            street_bets[seat] = to;
            highest = std::max(highest, to);
            if (event.action == Action::Raise)
                ++raises;
            else if (event.action == Action::Fold)
                --active;
            break;
        }
        case EventKind::Finish:
            return out;
        case EventKind::Start:
        case EventKind::Refund:
            break;
        }
    }
    return out;
}

} // namespace tallowick
