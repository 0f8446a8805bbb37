#pragma once

#include <optional>
#include <string>
#include <vector>

#include "table/table_types.h"

namespace tallowick::app {

// What the amount controls of the table screen show, recomputed by `BetControl::sync_amount`.
// The controller copies it to the screen without raising the controls' change events, so that
// drawing an amount never reads as the user choosing one.
struct AmountState {
    bool available = false; // seat 0 is to act and has a legal set
    bool editable = false; // field and slider editable: raising is legal
    // The amount field, in display units (big blinds or chips).
    double field_min = 0, field_max = 0, field_step = 1, field_value = 0;
    std::string field_text; // "%.1f BB" of the value in big-blind units, else the chip count
    std::string suffix; // "BB" in big-blind units, else empty
    bool decimal_keyboard = false; // the on-screen keyboard offers a decimal point
    // The slider, in chips; it moves in steps of one big blind (`slide`).
    Chips slider_min = 0, slider_max = 0, slider_value = 0;
    std::string raise_text = "加注"; // "下注 …", "加注到 …" or "不可加注"
    std::string note; // what the selection adds to the pot, or why it cannot be chosen
    // The raise button may submit what it says: false while a typed amount is outside the
    // legal range (or no number), and when raising is not legal.
    bool submittable = false;
    int quick_selected = -1; // the quick size that chose the amount, until the amount changes

    bool operator==(const AmountState&) const = default;
};

// The raise total the user is about to submit at the live table. Every way of choosing an amount
// (typing, sliding, one big blind less or more, the quick sizes) is clamped by the raise sizer
// to a total the table accepts, and the note says so when a request was moved. Choosing never
// acts: the raise button submits `selected_raise()`.
//
// The selection belongs to one decision, identified by its key (hand, phase, current bet, seat
// 0's stack). Refreshes of the same decision keep it; a new street, a raise by anyone or a new
// hand resets it to the minimum raise.
class BetControl {
public:
    static constexpr Chips INITIAL_RAISE = 20;
    static constexpr const char* ADJUSTED = " · 已调整至合法范围";
    static constexpr const char* WAITING
        = "等待当前玩家行动 · 快捷按钮仅填入金额，点击加注后才提交";

    // "%d:%s:%d:%d" of the hand number, the phase name, the current bet and seat 0's stack.
    static std::string decision_key_of(const View& view);

    // Forgets the decision, so the next sync resets the selection: a new table, a new hand, a
    // resumed table.
    void clear_key() { decision_key_.clear(); }
    // Chips or big blinds for every amount shown. The selection stays as it is.
    void set_use_bb(bool use_bb);
    bool use_bb() const { return use_bb_; }

    // Every refresh, with seat 0's view. Resets the selection when the decision changed, then
    // redraws. A view where seat 0 is not to act works as `clear`.
    void sync(const View& view);
    // No table, or seat 0 has no legal set: nothing can be chosen until the next sync.
    void clear();

    // The quick and −/+ buttons, the slider and the amount field. Each does nothing unless the
    // last synced view has seat 0 to act with raising legal.
    void quick_minimum();
    void quick_bb(double bb_amount);
    void quick_pot(double fraction);
    void adjust_bb(int delta);
    void set_target(Chips requested);
    void amount_changed(double value); // in display units
    // The slider dragged to `position` chips: the nearest whole number of big blinds, or the
    // minimum or the all-in total when nearer.
    void slide(Chips position);
    // The amount field while the user types (display units; none: not a number). A value inside
    // the legal range is selected as typed; any other shows why it cannot be submitted, and the
    // raise button is disabled until it is changed or applied (`amount_changed` clamps it).
    void preview(std::optional<double> value);

    // Redraws the field, slider, raise button and note from the selection.
    void sync_amount();

    Chips selected_raise() const { return selected_raise_; }
    const std::string& decision_key() const { return decision_key_; }
    const AmountState& state() const { return state_; }

    // One quick-size button of a street: its label and what pressing it requests.
    struct Quick {
        std::string label;
        enum Kind { Minimum, BigBlinds, Pot } kind;
        double amount; // big blinds, or the pot fraction; unused for the minimum
    };
    // Before the flop "最小", "2.5 BB", "3 BB", "4 BB"; from the flop on "⅓ 池", "½ 池", "⅔ 池",
    // "满池".
    static std::vector<Quick> quick_sizes(Phase phase);
    // Presses quick button `index` of the current street; out-of-range indices do nothing.
    void quick(int index);

private:
    bool acting() const { return view_.actor == 0 && view_.legal.valid; }
    // Stores a clamped total (0: raising not legal, ignored) and redraws; the note tells the
    // user when it is not what was asked for.
    void select(Chips target, Chips requested);
    // The money text of the notes: in chip units it names its unit ("55 筹码").
    std::string with_unit(Chips chips) const;
    // A typed value in chips (display units converted, rounded).
    Chips chips_of(double value) const;

    View view_; // the last synced view; an actor of -1 after `clear`
    std::string decision_key_;
    Chips selected_raise_ = INITIAL_RAISE;
    bool use_bb_ = false;
    int quick_index_ = -1;
    AmountState state_;
};

} // namespace tallowick::app
