#pragma once

#include <set>
#include <string>

#include "table/table_types.h"

namespace tallowick::ui {

// The short result texts of a finished hand, read from a view's result.
struct Outcome {
    // What the seat won back minus what it put in over the hand.
    static Chips net(const HandResult& result, int seat);
    // Whether the seat put chips in or won some: a seat that did neither has no result to show.
    static bool took_part(const HandResult& result, int seat);
    // "净赢 +…" / "净输 …" / "不输不赢 …" with the money text of the amount.
    static std::string net_text(Chips net, Chips big_blind, bool use_bb);
    // One line for the whole hand: who won, a split, or main and side pots.
    static std::string summary(const View& view);
    // The five best cards of every seat that won chips at a showdown.
    static std::set<Card> winning_cards(const HandResult& result);
};

} // namespace tallowick::ui
