#pragma once

#include <string>
#include <vector>

#include "table/table_types.h"

namespace tallowick {

// The money text of every screen: the integer in chip mode; in big-blind mode the chips divided
// by the big blind with one decimal, a trailing ".0" dropped, then " BB". Thousands are grouped
// with "," in both (1,000 and 1,000.5 BB).
std::string money(Chips chips, Chips big_blind, bool use_bb);

// Whether the action `event` (a pointer into the list starting at `first`) is the first bet of
// its street: a raise after the flop with no raise before it on that street. Before the flop
// the big blind is the bet, so every raise there is a raise.
bool opens_betting(const Event* first, const Event* event);

// One line of the hand's action log for an event, with seat names from the table. A street's
// first bet reads "下注" and its amount; a raise over a bet reads "加注到" and the total.
std::string event_text(const Event& event, const std::vector<std::string>& names, Chips big_blind,
    bool use_bb, bool opens = false);

// The whole log of a hand: a line per event, then after a showdown each ranked seat's hand and
// best five cards, then each pot with its shares.
std::vector<std::string> hand_log(const EventList& events,
    const std::optional<HandResult>& result, const std::vector<std::string>& names, Chips big_blind,
    bool use_bb);

} // namespace tallowick
