#pragma once

#include <cstddef>
#include <string>

#include "records/session.h"
#include "table/table_types.h"

namespace tallowick::app {

// The words of the table screen that depend only on what seat 0 sees: the turn label's pieces,
// the explanation under the table, the action log and the state of every action button. The
// controller decides when to show them; these functions decide what they say.

// The latest action of an opponent on the current street as the log words it, followed by
// "，", or "" when nobody but seat 0 has acted since the street began.
std::string last_opponent_action(const View& view, bool use_bb);

// The turn label of a finished hand: "你 · " + (hand name + " · " after a ranked showdown) + the
// net result + " · 摊牌结束" or " · 本手结束".
std::string complete_turn_text(const View& view, bool use_bb);

// The short explanation of what is going on at the table.
std::string explanation_text(const View& view, bool live_teaching, bool use_bb);

// The action log: the hand identifier, one line per event, the showdown hands and the pots,
// separated by blank lines.
std::string log_text(const View& view, const std::string& hand_id, bool use_bb);

// Appended to the turn label while finished hands wait to be stored: how many, and that they
// are stored as soon as the disk takes them.
std::string unsaved_hands_text(std::size_t count);

// The notes of failed writes the turn label appends: the hand's failed save once it is
// complete, the hands waiting to be stored, and a failed table-file write.
std::string storage_notes(const TableStorage& storage, bool hand_complete);

// Whether seat 0 is out of chips or fewer than two seats have chips: the next hand cannot be
// dealt and the table is refilled instead.
bool needs_refill(const View& view);
// Why the table must be refilled, as a line of its own after the hand's result; empty when it
// need not be.
std::string refill_reason(const View& view);

// What every action button shows and whether it may be pressed.
struct Controls {
    bool active = false; // seat 0 may act now
    bool hand_complete = false;
    bool fold_enabled = false;
    bool check_call_enabled = false;
    std::string check_call_text = "过牌";
    bool raise_enabled = false;
    bool all_in_enabled = false;
    std::string all_in_text = "全押";
    std::string opener_text = "加注…";
    bool actions_visible = true; // fold, check/call, raise, all-in and the bet-sheet opener
    bool next_visible = false;
    bool next_enabled = false;
    std::string next_text = "下一手";
    bool review_visible = false;
    bool review_enabled = false;
    bool coach_enabled = false;
    bool quick_preflop = true; // which quick sizes the bet sheet offers

    bool operator==(const Controls&) const = default;
};

// `blocked`: paused, or a modal other than the bet sheet is on top; `modal_open`: any modal.
Controls controls_for(
    const View& view, bool paused, bool modal_open, bool bet_sheet_on_top, bool use_bb);

} // namespace tallowick::app
