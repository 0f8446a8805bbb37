#include "app/screens/bet_sheet/bet_control.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "table/event_log.h"
#include "table/raise_sizing.h"

namespace tallowick::app {

namespace {

// Rounds a requested amount to whole chips, halves away from zero as the raise sizer does. The
// bound keeps absurd typed values representable; clamping to the legal range happens later.
Chips round_request(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<Chips>(std::llround(std::clamp(value, -1e15, 1e15)));
}

// A number of big blinds as a label: one decimal, a trailing ".0" dropped, then " BB".
std::string bb_label(double bb_amount)
{
    std::string text = fmt::format("{:.1f}", bb_amount);
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text + " BB";
}

bool after_flop(Phase phase)
{
    return phase == Phase::Flop || phase == Phase::Turn || phase == Phase::River;
}

} // namespace

std::string BetControl::decision_key_of(const View& view)
{
    const Chips stack = view.seats.empty() ? 0 : view.seats[0].stack;
    return fmt::format("{}:{}:{}:{}", view.hand, phase_name(view.phase), view.current_bet, stack);
}

void BetControl::set_use_bb(bool use_bb)
{
    use_bb_ = use_bb;
    sync_amount();
}

void BetControl::sync(const View& view)
{
    if (view.actor != 0 || !view.legal.valid) {
        clear();
        return;
    }
    view_ = view;
    std::string key = decision_key_of(view);
    if (key != decision_key_) {
        selected_raise_ = raise_sizing::clamp_target(view.legal.min_raise_to, view.legal);
        decision_key_ = std::move(key);
        quick_index_ = -1;
    }
    sync_amount();
}

void BetControl::clear()
{
    view_ = View {};
    state_ = AmountState {};
    state_.note = WAITING;
}

void BetControl::select(Chips target, Chips requested)
{
    if (target == 0)
        return;
    if (target != selected_raise_)
        quick_index_ = -1;
    selected_raise_ = target;
    sync_amount();
    if (target != requested)
        state_.note += ADJUSTED;
}

void BetControl::set_target(Chips requested)
{
    if (!acting())
        return;
    select(raise_sizing::clamp_target(requested, view_.legal), requested);
}

void BetControl::quick_minimum()
{
    set_target(view_.legal.min_raise_to);
}

void BetControl::quick_bb(double bb_amount)
{
    if (!acting())
        return;
    select(raise_sizing::from_bb(bb_amount, view_.big_blind, view_.legal),
        round_request(bb_amount * static_cast<double>(view_.big_blind)));
}

void BetControl::quick_pot(double fraction)
{
    if (!acting())
        return;
    const double added = static_cast<double>(view_.pot + view_.legal.to_call) * fraction;
    select(raise_sizing::from_pot(fraction, view_), view_.current_bet + round_request(added));
}

void BetControl::adjust_bb(int delta)
{
    set_target(selected_raise_ + delta * view_.big_blind);
}

std::string BetControl::with_unit(Chips chips) const
{
    const std::string text = money(chips, view_.big_blind, use_bb_);
    return use_bb_ && view_.big_blind > 0 ? text : text + " 筹码";
}

Chips BetControl::chips_of(double value) const
{
    const bool in_bb = use_bb_ && view_.big_blind > 0;
    return round_request(in_bb ? value * static_cast<double>(view_.big_blind) : value);
}

void BetControl::amount_changed(double value)
{
    if (!acting() || !std::isfinite(value))
        return;
    set_target(chips_of(value));
}

void BetControl::slide(Chips position)
{
    if (!acting() || !view_.legal.raise)
        return;
    const Chips low = std::min(view_.legal.min_raise_to, view_.legal.max_raise_to);
    const Chips high = view_.legal.max_raise_to;
    const Chips step = std::max<Chips>(1, view_.big_blind);
    const Chips whole = std::clamp(
        round_request(static_cast<double>(position) / static_cast<double>(step)) * step, low, high);
    Chips best = whole;
    for (const Chips end : { low, high })
        if (std::llabs(end - position) < std::llabs(best - position))
            best = end;
    set_target(best);
}

void BetControl::preview(std::optional<double> value)
{
    if (!acting() || !view_.legal.raise)
        return;
    const Legal& legal = view_.legal;
    const Chips low = std::min(legal.min_raise_to, legal.max_raise_to);
    const Chips high = legal.max_raise_to;
    const bool number = value && std::isfinite(*value);
    const Chips requested = number ? chips_of(*value) : 0;
    if (number && requested >= low && requested <= high) {
        select(requested, requested);
        return;
    }
    // Shown but not selected: the button stays disabled until the amount is in range.
    quick_index_ = -1;
    sync_amount();
    state_.submittable = false;
    state_.slider_value = number ? std::clamp(requested, low, high) : selected_raise_;
    state_.raise_text = view_.current_bet == 0 ? "下注" : "加注到";
    if (number)
        state_.raise_text += " " + money(requested, view_.big_blind, use_bb_);
    state_.note = low == high ? "本次只能全押到 " + with_unit(high)
                              : "请输入 " + with_unit(low) + "到 " + with_unit(high) + "之间的金额";
    state_.quick_selected = -1;
}

void BetControl::sync_amount()
{
    if (!acting())
        return;
    const Legal& legal = view_.legal;
    const Chips bb = view_.big_blind;
    const bool in_bb = use_bb_ && bb > 0;
    const double factor = in_bb ? static_cast<double>(bb) : 1.0;
    const Chips low = std::min(legal.min_raise_to, legal.max_raise_to);
    const auto cash = [&](Chips chips) { return money(chips, bb, use_bb_); };

    AmountState s;
    s.available = true;
    s.editable = legal.raise;
    s.field_step = 1.0 / factor;
    s.suffix = in_bb ? "BB" : "";
    s.decimal_keyboard = in_bb;
    s.field_min = static_cast<double>(low) / factor;
    s.field_max = static_cast<double>(legal.max_raise_to) / factor;
    s.field_value = static_cast<double>(selected_raise_) / factor;
    s.field_text
        = in_bb ? fmt::format("{:.1f} BB", s.field_value) : std::to_string(selected_raise_);
    s.slider_min = low;
    s.slider_max = legal.max_raise_to;
    s.slider_value = selected_raise_;

    if (!legal.raise) {
        s.raise_text = "不可加注";
        s.note = "当前不可加注；请跟注、过牌或弃牌。";
        state_ = std::move(s);
        return;
    }
    s.raise_text = (view_.current_bet == 0 ? "下注 " : "加注到 ") + cash(selected_raise_);
    s.submittable = true;
    s.quick_selected = quick_index_;
    if (legal.max_raise_to < legal.min_raise_to) {
        s.note = "筹码不足最小加注，仅可全押到 " + with_unit(legal.max_raise_to);
        state_ = std::move(s);
        return;
    }
    const Chips street_bet = view_.seats.empty() ? 0 : view_.seats[0].street_bet;
    s.note = "本次再投入 " + with_unit(std::max<Chips>(0, selected_raise_ - street_bet));
    const Chips pot_after_call = view_.pot + legal.to_call;
    if (after_flop(view_.phase) && pot_after_call > 0) {
        const double share = 100.0 * static_cast<double>(selected_raise_ - view_.current_bet)
            / static_cast<double>(pot_after_call);
        s.note += fmt::format(" · 约底池的 {}%", std::llround(share));
    }
    state_ = std::move(s);
}

std::vector<BetControl::Quick> BetControl::quick_sizes(Phase phase)
{
    if (phase == Phase::Idle || phase == Phase::Preflop) {
        std::vector<Quick> sizes { { "最小", Quick::Minimum, 0.0 } };
        for (double bb_amount : { 2.5, 3.0, 4.0 })
            sizes.push_back({ bb_label(bb_amount), Quick::BigBlinds, bb_amount });
        return sizes;
    }
    return {
        { "⅓ 池", Quick::Pot, 1.0 / 3.0 },
        { "½ 池", Quick::Pot, 0.5 },
        { "⅔ 池", Quick::Pot, 2.0 / 3.0 },
        { "满池", Quick::Pot, 1.0 },
    };
}

void BetControl::quick(int index)
{
    if (!acting())
        return;
    const std::vector<Quick> sizes = quick_sizes(view_.phase);
    if (index < 0 || static_cast<std::size_t>(index) >= sizes.size())
        return;
    const Quick& size = sizes[static_cast<std::size_t>(index)];
    switch (size.kind) {
    case Quick::Minimum:
        quick_minimum();
        break;
    case Quick::BigBlinds:
        quick_bb(size.amount);
        break;
    case Quick::Pot:
        quick_pot(size.amount);
        break;
    }
    if (state_.submittable) {
        quick_index_ = index;
        state_.quick_selected = index;
    }
}

} // namespace tallowick::app
