#pragma once

#include <string>
#include <vector>

#include "table/table_types.h"

namespace tallowick {

// The money text of every screen: the plain integer in chip mode; in big-blind mode the chips
// divided by the big blind with one decimal, a trailing ".0" dropped, then " BB".
std::string money(Chips chips, Chips big_blind, bool use_bb);

// One line of the hand's action log for an event, with seat names from the table.
std::string event_text(
    const Event& event, const std::vector<std::string>& names, Chips big_blind, bool use_bb);

// The whole log of a hand: a line per event, then after a showdown each ranked seat's hand and
// best five cards, then each pot with its shares.
std::vector<std::string> hand_log(const EventList& events,
    const std::optional<HandResult>& result, const std::vector<std::string>& names, Chips big_blind,
    bool use_bb);

} // namespace tallowick
