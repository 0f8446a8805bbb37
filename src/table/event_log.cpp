#include "table/event_log.h"

#include <algorithm>

#include <fmt/format.h>

namespace tallowick {

namespace {

const std::string& name_of(const std::vector<std::string>& names, int seat)
{
    static const std::string unknown = "?";
    return seat >= 0 && static_cast<std::size_t>(seat) < names.size()
        ? names[static_cast<std::size_t>(seat)]
        : unknown;
}

constexpr std::string_view ACTION_WORDS[] = { "弃牌", "过牌", "跟注", "加注" };

// Thousands separated by ",", as every amount on the screens is: 1,000 and 1,000.5.
std::string grouped(std::string text)
{
    const std::size_t start = text.starts_with('-') ? 1 : 0;
    const std::size_t end = std::min(text.find('.'), text.size());
    for (std::size_t i = end; i > start + 3; i -= 3)
        text.insert(i - 3, ",");
    return text;
}

std::string_view street_word(std::size_t board_size)
{
    return board_size <= 3 ? "翻牌" : board_size == 4 ? "转牌" : "河牌";
}

} // namespace

std::string money(Chips chips, Chips big_blind, bool use_bb)
{
    if (!use_bb || big_blind <= 0)
        return grouped(std::to_string(chips));
    std::string text
        = fmt::format("{:.1f}", static_cast<double>(chips) / static_cast<double>(big_blind));
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    if (text == "-0")
        text = "0";
    return fmt::format("{} BB", grouped(text));
}

bool opens_betting(const Event* first, const Event* event)
{
    if (event->kind != EventKind::Action || event->action != Action::Raise
        || event->phase == Phase::Preflop)
        return false;
    for (const Event* it = event; it != first;) {
        --it;
        if (it->kind == EventKind::Street)
            return true;
        if (it->kind == EventKind::Action && it->action == Action::Raise)
            return false;
    }
    return true;
}

std::string event_text(const Event& event, const std::vector<std::string>& names, Chips big_blind,
    bool use_bb, bool opens)
{
    const auto m = [&](Chips chips) { return money(chips, big_blind, use_bb); };
    switch (event.kind) {
    case EventKind::Start:
        return fmt::format("第 {} 手 · {} 为庄家", event.hand, name_of(names, event.button));
    case EventKind::Blind:
        return fmt::format("{} 下盲注 {}", name_of(names, event.seat), m(event.amount));
    case EventKind::Action: {
        std::string amount;
        if (event.action == Action::Raise && opens)
            return fmt::format("{} 下注 {}{}", name_of(names, event.seat), m(event.to),
                event.all_in ? "（全押）" : "");
        if (event.action == Action::Raise)
            amount = fmt::format("到 {}", m(event.to));
        else if (event.action == Action::Call)
            amount = fmt::format(" {}", m(event.paid));
        return fmt::format("{} {}{}{}", name_of(names, event.seat),
            ACTION_WORDS[static_cast<std::size_t>(event.action)], amount,
            event.all_in ? "（全押）" : "");
    }
    case EventKind::Street:
        return fmt::format("{}  {}", street_word(event.board.size()), cards_text(event.board));
    case EventKind::Refund:
        return fmt::format("{} 收回未被跟注的 {}", name_of(names, event.seat), m(event.amount));
    case EventKind::Finish:
        return event.showdown ? "摊牌结算" : "弃牌结束 · 分配底池";
    }
    return {};
}

std::vector<std::string> hand_log(const EventList& events,
    const std::optional<HandResult>& result, const std::vector<std::string>& names, Chips big_blind,
    bool use_bb)
{
    std::vector<std::string> lines;
    for (const Event& event : events)
        lines.push_back(
            event_text(event, names, big_blind, use_bb, opens_betting(events.begin(), &event)));
    if (!result || !result->showdown)
        return lines;
    for (const auto& [seat, rank] : result->ranks)
        lines.push_back(fmt::format(
            "{}：{}\n最佳五张 {}", name_of(names, seat), rank.name, cards_text(rank.cards)));
    for (std::size_t i = 0; i < result->pots.size(); ++i) {
        const Pot& pot = result->pots[i];
        std::string shares;
        for (int winner : pot.winners) {
            if (!shares.empty())
                shares += "，";
            shares += fmt::format(
                "{} +{}", name_of(names, winner), money(pot.shares.at(winner), big_blind, use_bb));
        }
        const std::string title = i == 0 ? std::string("主池") : fmt::format("边池 {}", i);
        lines.push_back(
            fmt::format("{} {}：{}", title, money(pot.amount, big_blind, use_bb), shares));
    }
    return lines;
}

} // namespace tallowick
