#include "ui/outcome.h"

#include <fmt/format.h>

#include "table/event_log.h"

namespace tallowick::ui {

Chips Outcome::net(const HandResult& result, int seat)
{
    const auto payout = result.payouts.find(seat);
    const Chips won = payout == result.payouts.end() ? 0 : payout->second;
    const auto index = static_cast<std::size_t>(seat);
    const Chips paid = index < result.contributions.size() ? result.contributions[index] : 0;
    return won - paid;
}

bool Outcome::took_part(const HandResult& result, int seat)
{
    const auto payout = result.payouts.find(seat);
    const auto index = static_cast<std::size_t>(seat);
    return (payout != result.payouts.end() && payout->second > 0)
        || (index < result.contributions.size() && result.contributions[index] > 0);
}

std::string Outcome::net_text(Chips net, Chips big_blind, bool use_bb)
{
    if (net > 0)
        return "净赢 +" + money(net, big_blind, use_bb);
    if (net < 0)
        return "净输 " + money(-net, big_blind, use_bb);
    return "不输不赢 " + money(0, big_blind, use_bb);
}

std::string Outcome::summary(const View& view)
{
    if (!view.result)
        return {};
    const HandResult& result = *view.result;
    std::string split;
    for (std::size_t i = 0; i < result.pots.size(); ++i) {
        if (result.pots[i].winners.size() < 2)
            continue;
        if (!split.empty())
            split += "、";
        split += result.pots.size() == 1 ? std::string("底池")
            : i == 0                     ? std::string("主池")
                                         : fmt::format("边池 {}", i);
    }
    if (!split.empty())
        return "平分" + split;
    if (result.pots.size() > 1)
        return "主池 / 边池已分配";
    std::string names;
    for (const auto& [seat, chips] : result.payouts) {
        if (chips <= 0)
            continue;
        if (!names.empty())
            names += "、";
        const auto index = static_cast<std::size_t>(seat);
        names += seat == 0              ? std::string("你")
            : index < view.seats.size() ? view.seats[index].name
                                        : std::to_string(seat);
    }
    return names + "赢得底池";
}

std::set<Card> Outcome::winning_cards(const HandResult& result)
{
    std::set<Card> cards;
    if (!result.showdown)
        return cards;
    for (const auto& [seat, chips] : result.payouts) {
        if (chips <= 0)
            continue;
        const auto rank = result.ranks.find(seat);
        if (rank != result.ranks.end())
            cards.insert(rank->second.cards.begin(), rank->second.cards.end());
    }
    return cards;
}

} // namespace tallowick::ui
