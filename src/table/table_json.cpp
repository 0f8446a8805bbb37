#include "table/table_json.h"
#include "cards/hand_rank_json.h"

#include <string>

namespace tallowick {

namespace {

// Generous bound for chip amounts read back from files; the readers of each file apply their
// own, tighter limits on top.
constexpr std::int64_t CHIP_LIMIT = 1'000'000'000'000;

template <typename Value> Json seat_map_json(const std::map<int, Value>& map)
{
    Json out = Json::object();
    for (const auto& [id, value] : map)
        out[std::to_string(id)] = value;
    return out;
}

std::optional<std::vector<int>> int_list(const Json& in, const char* key, int low, int high)
{
    if (!in.contains(key) || !in[key].is_array())
        return std::nullopt;
    std::vector<int> out;
    for (const Json& item : in[key]) {
        const auto v = integer_value(item, low, high);
        if (!v)
            return std::nullopt;
        out.push_back(static_cast<int>(*v));
    }
    return out;
}

// A seat id written as a dictionary key: decimal text without sign or leading zeros.
std::optional<int> seat_key(const std::string& key)
{
    if (key.empty() || key.size() > 2 || (key.size() > 1 && key[0] == '0'))
        return std::nullopt;
    int id = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

std::optional<std::map<int, Chips>> chip_map(const Json& in, const char* key)
{
    if (!in.contains(key) || !in[key].is_object())
        return std::nullopt;
    std::map<int, Chips> out;
    for (const auto& [k, v] : in[key].items()) {
        const auto id = seat_key(k);
        const auto chips = integer_value(v, 0, CHIP_LIMIT);
        if (!id || !chips)
            return std::nullopt;
        out[*id] = *chips;
    }
    return out;
}

} // namespace

void to_json(Json& out, const Seat& seat)
{
    out = Json::object();
    out["id"] = seat.id;
    out["name"] = seat.name;
    out["stack"] = seat.stack;
    out["hole"] = seat.hole;
    out["in_hand"] = seat.in_hand;
    out["folded"] = seat.folded;
    out["street_bet"] = seat.street_bet;
    out["total_bet"] = seat.total_bet;
    out["acted_at"] = seat.acted_at;
    if (!seat.style.empty())
        out["style"] = seat.style;
}

void to_json(Json& out, const Legal& legal)
{
    out = Json::object();
    if (legal.empty())
        return;
    out["fold"] = legal.fold;
    out["check"] = legal.check;
    out["call"] = legal.call;
    out["call_amount"] = legal.call_amount;
    out["to_call"] = legal.to_call;
    out["raise"] = legal.raise;
    out["min_raise_to"] = legal.min_raise_to;
    out["max_raise_to"] = legal.max_raise_to;
    out["all_in"] = legal.all_in;
}

void to_json(Json& out, const Event& event)
{
    out = Json::object();
    out["kind"] = event_kind_name(event.kind);
    out["phase"] = phase_name(event.phase);
    out["seq"] = event.seq;
    switch (event.kind) {
    case EventKind::Start:
        out["button"] = event.button;
        out["hand"] = event.hand;
        break;
    case EventKind::Blind:
    case EventKind::Refund:
        out["seat"] = event.seat;
        out["amount"] = event.amount;
        break;
    case EventKind::Action:
        out["seat"] = event.seat;
        out["action"] = action_name(event.action);
        out["paid"] = event.paid;
        out["to"] = event.to;
        out["all_in"] = event.all_in;
        out["full_raise"] = event.full_raise;
        break;
    case EventKind::Street:
        out["board"] = event.board;
        break;
    case EventKind::Finish:
        out["pot"] = event.pot;
        out["showdown"] = event.showdown;
        out["payouts"] = seat_map_json(event.payouts);
        break;
    }
}

void to_json(Json& out, const EventList& events)
{
    out = Json::array();
    for (const Event& event : events)
        out.push_back(event);
}

void to_json(Json& out, const Pot& pot)
{
    out = Json::object();
    out["amount"] = pot.amount;
    out["eligible"] = pot.eligible;
    out["winners"] = pot.winners;
    out["shares"] = seat_map_json(pot.shares);
}

void to_json(Json& out, const HandResult& result)
{
    out = Json::object();
    out["showdown"] = result.showdown;
    out["pot"] = result.pot;
    out["pots"] = result.pots;
    out["payouts"] = seat_map_json(result.payouts);
    out["ranks"] = seat_map_json(result.ranks);
    out["contributions"] = result.contributions;
}

Json result_json(const std::optional<HandResult>& result)
{
    return result ? Json(*result) : Json::object();
}

void to_json(Json& out, const View& view)
{
    out = Json::object();
    Json seats = Json::array();
    for (const Seat& seat : view.seats) {
        Json s = seat;
        s.erase("acted_at");
        seats.push_back(std::move(s));
    }
    out["seats"] = std::move(seats);
    out["board"] = view.board;
    out["phase"] = phase_name(view.phase);
    out["actor"] = view.actor;
    out["button"] = view.button;
    out["small_blind_seat"] = view.small_blind_seat;
    out["big_blind_seat"] = view.big_blind_seat;
    out["big_blind"] = view.big_blind;
    out["current_bet"] = view.current_bet;
    out["pot"] = view.pot;
    out["hand"] = view.hand;
    out["legal"] = view.legal;
    out["events"] = view.events;
    out["result"] = result_json(view.result);
}

void to_json(Json& out, const TableRecord& record)
{
    out = Json::object();
    out["schema_version"] = record.schema_version;
    out["hand"] = record.hand;
    out["button"] = record.button;
    out["seat_names"] = record.seat_names;
    out["small_blind"] = record.small_blind;
    out["big_blind"] = record.big_blind;
    out["starting_stacks"] = record.starting_stacks;
    out["deck"] = record.deck;
    out["events"] = record.events;
    out["result"] = result_json(record.result);
}

std::optional<Event> event_from_json(const Json& in)
{
    if (!in.is_object() || !in.contains("kind") || !in["kind"].is_string() || !in.contains("phase")
        || !in["phase"].is_string())
        return std::nullopt;
    const auto kind = event_kind_from_name(in["kind"].get<std::string>());
    const auto phase = phase_from_name(in["phase"].get<std::string>());
    const auto seq = member_integer(in, "seq", 0, 1'000'000);
    if (!kind || !phase || !seq)
        return std::nullopt;
    Event event;
    event.kind = *kind;
    event.phase = *phase;
    event.seq = static_cast<int>(*seq);
    switch (event.kind) {
    case EventKind::Start: {
        const auto button = member_integer(in, "button", 0, 63);
        const auto hand = member_integer(in, "hand", 0, 1'000'000'000);
        if (!button || !hand)
            return std::nullopt;
        event.button = static_cast<int>(*button);
        event.hand = static_cast<int>(*hand);
        break;
    }
    case EventKind::Blind:
    case EventKind::Refund: {
        const auto seat = member_integer(in, "seat", 0, 63);
        const auto amount = member_integer(in, "amount", 0, CHIP_LIMIT);
        if (!seat || !amount)
            return std::nullopt;
        event.seat = static_cast<int>(*seat);
        event.amount = *amount;
        break;
    }
    case EventKind::Action: {
        const auto seat = member_integer(in, "seat", 0, 63);
        const auto paid = member_integer(in, "paid", 0, CHIP_LIMIT);
        const auto to = member_integer(in, "to", 0, CHIP_LIMIT);
        const auto all_in = member_bool(in, "all_in");
        const auto full_raise = member_bool(in, "full_raise");
        if (!seat || !paid || !to || !all_in || !full_raise || !in.contains("action")
            || !in["action"].is_string())
            return std::nullopt;
        const auto action = action_from_name(in["action"].get<std::string>());
        if (!action)
            return std::nullopt;
        event.seat = static_cast<int>(*seat);
        event.action = *action;
        event.paid = *paid;
        event.to = *to;
        event.all_in = *all_in;
        event.full_raise = *full_raise;
        break;
    }
    case EventKind::Street: {
        const auto board = int_list(in, "board", 0, 51);
        if (!board || board->size() > 5)
            return std::nullopt;
        event.board = *board;
        break;
    }
    case EventKind::Finish: {
        const auto pot = member_integer(in, "pot", 0, CHIP_LIMIT);
        const auto showdown = member_bool(in, "showdown");
        const auto payouts = chip_map(in, "payouts");
        if (!pot || !showdown || !payouts)
            return std::nullopt;
        event.pot = *pot;
        event.showdown = *showdown;
        event.payouts = *payouts;
        break;
    }
    }
    return event;
}

std::optional<HandResult> result_from_json(const Json& in)
{
    if (!in.is_object())
        return std::nullopt;
    HandResult result;
    const auto showdown = member_bool(in, "showdown");
    const auto pot = member_integer(in, "pot", 0, CHIP_LIMIT);
    const auto payouts = chip_map(in, "payouts");
    if (!showdown || !pot || !payouts || !in.contains("pots") || !in["pots"].is_array()
        || !in.contains("ranks") || !in["ranks"].is_object() || !in.contains("contributions")
        || !in["contributions"].is_array())
        return std::nullopt;
    result.showdown = *showdown;
    result.pot = *pot;
    result.payouts = *payouts;
    for (const Json& p : in["pots"]) {
        if (!p.is_object())
            return std::nullopt;
        Pot pot_entry;
        const auto amount = member_integer(p, "amount", 0, CHIP_LIMIT);
        const auto eligible = int_list(p, "eligible", 0, 63);
        const auto winners = int_list(p, "winners", 0, 63);
        const auto shares = chip_map(p, "shares");
        if (!amount || !eligible || !winners || !shares)
            return std::nullopt;
        pot_entry.amount = *amount;
        pot_entry.eligible = *eligible;
        pot_entry.winners = *winners;
        pot_entry.shares = *shares;
        result.pots.push_back(std::move(pot_entry));
    }
    for (const auto& [k, v] : in["ranks"].items()) {
        const auto id = seat_key(k);
        auto rank = hand_rank_from_json(v);
        if (!id || !rank)
            return std::nullopt;
        result.ranks[*id] = std::move(*rank);
    }
    for (const Json& c : in["contributions"]) {
        const auto v = integer_value(c, 0, CHIP_LIMIT);
        if (!v)
            return std::nullopt;
        result.contributions.push_back(*v);
    }
    return result;
}

} // namespace tallowick
