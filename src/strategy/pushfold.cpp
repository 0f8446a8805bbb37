#include "strategy/pushfold.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "strategy/table_file.h"

namespace tallowick {

void to_json(Json& out, const PushfoldSpot& spot)
{
    out = Json::object();
    out["facing"] = spot.facing;
    out["frequency"] = spot.frequency;
    out["margin_bb"] = spot.margin_bb;
    out["depth_bb"] = spot.depth_bb;
    out["chart_bb"] = spot.chart_bb;
    out["players"] = spot.players;
    out["position"] = spot.position;
    out["shover"] = spot.shover;
    out["exact"] = spot.exact;
    out["exploitability_bb"] = spot.exploitability_bb;
    out["version"] = spot.version;
}

std::optional<PushfoldTables> PushfoldTables::parse(std::string_view text)
{
    return parse_table_file<PushfoldTables>(text);
}

std::optional<PushfoldTables> PushfoldTables::from_json(Json document)
{
    std::optional<TableFileHeader> header = read_table_file_header(document);
    if (!header)
        return std::nullopt;
    PushfoldTables out;
    out.version_ = std::move(header->version);
    out.positions_ = std::move(header->positions);
    if (header->tables != nullptr) {
        const Json& tables = *header->tables;
        for (const auto& [n, names] : out.positions_) {
            for (int d = 2; d <= 15; ++d) {
                const std::string key = fmt::format("{}/{}", n, d);
                if (!tables.contains(key) || !tables[key].is_object())
                    continue;
                const Json& t = tables[key];
                if (!t.contains("push") || !t.contains("push_margin") || !t.contains("call")
                    || !t.contains("call_margin") || !t.contains("exploitability"))
                    continue;
                const Json& push = t["push"];
                const Json& push_margin = t["push_margin"];
                const Json& call = t["call"];
                const Json& call_margin = t["call_margin"];
                const auto rows = static_cast<std::size_t>(n - 1);
                const auto exploitability = real_value(t["exploitability"], 0.0, 1e6);
                if (!exploitability || !push.is_array() || !push_margin.is_array()
                    || !call.is_array() || !call_margin.is_array() || push.size() != rows
                    || push_margin.size() != rows || call.size() != rows
                    || call_margin.size() != rows)
                    continue;
                Table table;
                table.exploitability = *exploitability;
                bool complete = true;
                for (std::size_t i = 0; i < rows && complete; ++i) {
                    auto row = strategy_text::decode_symbols(push[i], SYMBOLS);
                    auto margin = strategy_text::decode_integers(push_margin[i]);
                    const std::size_t callers = rows - i;
                    if (!row || !margin || !call[i].is_array() || !call_margin[i].is_array()
                        || call[i].size() != callers || call_margin[i].size() != callers) {
                        complete = false;
                        break;
                    }
                    table.push.push_back(*row);
                    table.push_margin.push_back(*margin);
                    table.call.emplace_back();
                    table.call_margin.emplace_back();
                    for (std::size_t k = 0; k < callers; ++k) {
                        auto call_row = strategy_text::decode_symbols(call[i][k], SYMBOLS);
                        auto call_row_margin = strategy_text::decode_integers(call_margin[i][k]);
                        if (!call_row || !call_row_margin) {
                            complete = false;
                            break;
                        }
                        table.call.back().push_back(*call_row);
                        table.call_margin.back().push_back(*call_row_margin);
                    }
                }
                if (complete)
                    out.tables_[{ n, d }] = std::move(table);
            }
        }
    }
    out.document_ = std::move(document);
    return out;
}

std::optional<PushfoldSpot> PushfoldTables::lookup(const View& view, int seat_id,
    std::span<const Card> hole, const std::vector<PublicAction>* actions) const
{
    if (!view.board.empty() || hole.size() != 2 || view.legal.empty() || view.big_blind <= 0)
        return std::nullopt;
    const int h = Pushfold::class_index(hole);
    if (h < 0 || seat_id < 0 || static_cast<std::size_t>(seat_id) >= view.seats.size())
        return std::nullopt;
    const std::vector<int> dealt = Pushfold::dealt_seats(view);
    const int n = static_cast<int>(dealt.size());
    if (n < 2 || n > 6)
        return std::nullopt;

    std::vector<PublicAction> computed;
    if (actions == nullptr) {
        computed = public_actions(view);
        actions = &computed;
    }
    int shover = -1;
    for (const PublicAction& a : *actions) {
        if (a.action == Action::Fold)
            continue;
        if (a.action == Action::Raise && shover < 0) {
            shover = a.seat;
            continue;
        }
        return std::nullopt;
    }
    if (shover >= 0 && (shover >= static_cast<int>(view.seats.size()) || shover == seat_id))
        return std::nullopt;

    const Seat& me_seat = view.seats[static_cast<std::size_t>(seat_id)];
    const Chips own = me_seat.stack + me_seat.total_bet;
    Chips effective = 0;
    if (shover < 0) {
        if (view.current_bet > view.big_blind)
            return std::nullopt;
        Chips largest = -1;
        for (const Seat& s : view.seats)
            if (s.id != seat_id && s.in_hand && !s.folded)
                largest = std::max(largest, s.stack + s.total_bet);
        if (largest < 0)
            return std::nullopt;
        effective = std::min(own, largest);
    } else {
        const Seat& shover_seat = view.seats[static_cast<std::size_t>(shover)];
        if (shover_seat.stack > 0)
            return std::nullopt;
        effective = std::min(own, shover_seat.total_bet);
    }
    const double depth = static_cast<double>(effective) / static_cast<double>(view.big_blind);
    if (depth > 15.5 || depth < 1.5)
        return std::nullopt;
    const int d = std::clamp(static_cast<int>(std::lround(depth)), 2, 15);
    const auto table_at = tables_.find({ n, d });
    const auto names_at = positions_.find(n);
    if (table_at == tables_.end() || names_at == positions_.end())
        return std::nullopt;
    const Table& table = table_at->second;
    const std::vector<std::string>& names = names_at->second;

    const int me = Pushfold::order(view, seat_id, dealt);
    if (me < 0)
        return std::nullopt;
    PushfoldSpot spot;
    const auto hs = static_cast<std::size_t>(h);
    if (shover < 0) {
        if (me >= n - 1)
            return std::nullopt;
        const auto row = static_cast<std::size_t>(me);
        spot.frequency = table.push[row][hs] / 10.0;
        spot.margin_bb = table.push_margin[row][hs] / 100.0;
    } else {
        const int i = Pushfold::order(view, shover, dealt);
        if (i < 0 || me <= i)
            return std::nullopt;
        const auto row = static_cast<std::size_t>(i);
        const auto col = static_cast<std::size_t>(me - i - 1);
        spot.facing = true;
        spot.frequency = table.call[row][col][hs] / 10.0;
        spot.margin_bb = table.call_margin[row][col][hs] / 100.0;
        spot.shover = names[static_cast<std::size_t>(i)];
    }
    spot.depth_bb = depth;
    spot.chart_bb = d;
    spot.players = n;
    spot.position = names[static_cast<std::size_t>(me)];
    spot.exact = n == 2;
    spot.exploitability_bb = table.exploitability;
    spot.version = version_;
    return spot;
}

Json PushfoldTables::strategy(const View& view, int seat_id, std::span<const Card> hole,
    const std::vector<PublicAction>* actions) const
{
    const std::optional<PushfoldSpot> spot = lookup(view, seat_id, hole, actions);
    if (!spot)
        return Json::object();
    if (spot->facing ? !view.legal.call : !view.legal.raise)
        return Json::object();
    const double bb = static_cast<double>(view.big_blind);
    std::string scope = "短筹码全押均衡";
    if (!spot->exact)
        scope += "（最多一人跟注）";
    Json out = Json::object();
    out["supported"] = true;
    out["kind"] = "pushfold";
    out["scope"] = scope;
    out["converged"] = true;
    Json aggressive = Json::object();
    aggressive["action"] = spot->facing ? "call" : "raise";
    aggressive["amount"] = spot->facing ? 0 : view.legal.max_raise_to;
    aggressive["frequency"] = spot->frequency;
    aggressive["ev"] = spot->margin_bb * bb;
    Json fold = Json::object();
    fold["action"] = "fold";
    fold["amount"] = 0;
    fold["frequency"] = 1.0 - spot->frequency;
    fold["ev"] = 0.0;
    out["frequencies"] = Json::array({ aggressive, fold });
    out["exploitability"] = spot->exploitability_bb * bb;
    out["tolerance"] = bb * 0.01;
    out["spot"] = *spot;
    const std::string situation
        = spot->facing ? fmt::format("，面对 {} 全押", spot->shover) : std::string("，前面都弃牌");
    std::string reason = fmt::format("{} · {} 人 · 约 {} BB · {}{}", scope, spot->players,
        spot->chart_bb, spot->position, situation);
    reason += "。EV 是相对弃牌的筹码期望（不含已投入的盲注），按均衡对手范围计算。";
    if (!spot->exact)
        reason += "三人以上时假设一人跟注后其余玩家都弃牌。";
    out["reason"] = reason;
    return out;
}

int Pushfold::class_index(std::span<const Card> hole)
{
    return hand_class::index(hole);
}

std::vector<int> Pushfold::dealt_seats(const View& view)
{
    std::vector<int> dealt;
    for (const Seat& s : view.seats)
        if (s.in_hand)
            dealt.push_back(s.id);
    std::sort(dealt.begin(), dealt.end());
    return dealt;
}

int Pushfold::order(const View& view, int seat_id, std::span<const int> dealt)
{
    const auto n = static_cast<int>(dealt.size());
    const auto me = std::find(dealt.begin(), dealt.end(), seat_id);
    const auto button = std::find(dealt.begin(), dealt.end(), view.button);
    if (me == dealt.end() || button == dealt.end())
        return -1;
    const int offset = static_cast<int>(((me - dealt.begin()) - (button - dealt.begin()) + n) % n);
    if (n <= 2)
        return offset;
    if (offset <= 2)
        return n - 3 + offset;
    return offset - 3;
}

std::optional<PushfoldSpot> Pushfold::lookup(const View& view, int seat_id,
    std::span<const Card> hole, const std::vector<PublicAction>* actions)
{
    const std::shared_ptr<const PushfoldTables> t = tables();
    return t ? t->lookup(view, seat_id, hole, actions) : std::nullopt;
}

Json Pushfold::strategy(const View& view, int seat_id, std::span<const Card> hole,
    const std::vector<PublicAction>* actions)
{
    const std::shared_ptr<const PushfoldTables> t = tables();
    return t ? t->strategy(view, seat_id, hole, actions) : Json::object();
}

} // namespace tallowick
