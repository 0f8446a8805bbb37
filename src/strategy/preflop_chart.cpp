#include "strategy/preflop_chart.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "strategy/pushfold.h"
#include "strategy/table_file.h"

namespace tallowick {

void to_json(Json& out, const ChartSpot& spot)
{
    out = Json::object();
    out["label"] = spot.label;
    out["players"] = spot.players;
    out["position"] = spot.position;
    out["depth_bb"] = spot.depth_bb;
    Json options = Json::array();
    for (const ChartOption& o : spot.options) {
        Json option = Json::object();
        option["action"] = std::string(action_name(o.action));
        option["to_bb"] = o.to_bb;
        option["frequency"] = o.frequency;
        option["ev_bb"] = o.ev_bb;
        options.push_back(std::move(option));
    }
    out["options"] = std::move(options);
    out["exploitability_bb"] = spot.exploitability_bb;
    out["version"] = spot.version;
}

namespace {

std::optional<ChartNode> parse_node(const Json& in)
{
    if (!in.is_object() || !in.contains("label") || !in.contains("player")
        || !in.contains("actions") || !in.contains("frequency") || !in.contains("ev"))
        return std::nullopt;
    const Json& label = in["label"];
    const Json& player = in["player"];
    const Json& actions = in["actions"];
    const Json& frequency = in["frequency"];
    const Json& ev = in["ev"];
    if (!label.is_string() || !player.is_string() || !actions.is_array() || actions.empty()
        || !frequency.is_array() || !ev.is_array() || frequency.size() != actions.size()
        || ev.size() != actions.size())
        return std::nullopt;
    ChartNode node;
    node.label = label.get<std::string>();
    node.player = player.get<std::string>();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const Json& a = actions[i];
        if (!a.is_object() || !a.contains("action") || !a["action"].is_string())
            return std::nullopt;
        const auto action = action_from_name(a["action"].get<std::string>());
        if (!action || *action == Action::Check)
            return std::nullopt;
        ChartNode::Choice choice { *action, 0.0 };
        if (*action == Action::Raise) {
            const auto to = a.contains("to") ? real_value(a["to"], 0.0, 1e6) : std::nullopt;
            if (!to)
                return std::nullopt;
            choice.to_bb = *to;
        } else if (a.contains("to")) {
            choice.to_bb = real_value(a["to"], -1e6, 1e6).value_or(0.0);
        }
        auto row = strategy_text::decode_symbols(frequency[i], ChartTables::DIGITS);
        auto values = strategy_text::decode_integers(ev[i]);
        if (!row || !values)
            return std::nullopt;
        node.actions.push_back(choice);
        node.frequency.push_back(*row);
        node.ev.push_back(*values);
    }
    return node;
}

} // namespace

std::optional<ChartTables> ChartTables::parse(std::string_view text)
{
    return parse_table_file<ChartTables>(text);
}

std::optional<ChartTables> ChartTables::from_json(Json document)
{
    std::optional<TableFileHeader> header = read_table_file_header(document);
    if (!header)
        return std::nullopt;
    ChartTables out;
    out.version_ = std::move(header->version);
    for (auto& [n, list] : header->positions) {
        const std::string key = std::to_string(n);
        if (header->tables == nullptr || !header->tables->contains(key))
            continue;
        const Json& table = (*header->tables)[key];
        if (!table.is_object() || !table.contains("exploitability") || !table.contains("nodes")
            || !table["nodes"].is_array())
            continue;
        const auto exploitability = real_value(table["exploitability"], 0.0, 1e6);
        if (!exploitability)
            continue;
        std::map<std::string, std::shared_ptr<const ChartNode>> nodes;
        bool complete = true;
        for (const Json& entry : table["nodes"]) {
            auto node = parse_node(entry);
            const std::string at = node ? fmt::format("{}/{}", n, node->label) : std::string();
            if (!node || nodes.count(at) != 0) {
                complete = false;
                break;
            }
            nodes[at] = std::make_shared<const ChartNode>(std::move(*node));
        }
        if (!complete)
            continue;
        out.positions_[n] = std::move(list);
        out.exploitability_[n] = *exploitability;
        out.index_.merge(nodes);
    }
    out.document_ = std::move(document);
    return out;
}

std::shared_ptr<const ChartNode> ChartTables::node(int players, std::string_view label) const
{
    const auto at = index_.find(fmt::format("{}/{}", players, label));
    return at == index_.end() ? nullptr : at->second;
}

std::optional<ChartMatch> ChartTables::node_for(
    const View& view, int seat_id, const std::vector<PublicAction>* actions) const
{
    if (!view.board.empty() || view.big_blind <= 0 || seat_id < 0
        || static_cast<std::size_t>(seat_id) >= view.seats.size())
        return std::nullopt;
    const std::vector<int> dealt = Pushfold::dealt_seats(view);
    const int n = static_cast<int>(dealt.size());
    const auto names_at = positions_.find(n);
    if (n < 2 || n > 6 || names_at == positions_.end())
        return std::nullopt;
    const Seat& me_seat = view.seats[static_cast<std::size_t>(seat_id)];
    Chips largest = -1;
    for (const Seat& s : view.seats)
        if (s.id != seat_id && s.in_hand && !s.folded)
            largest = std::max(largest, s.stack + s.total_bet);
    if (largest < 0)
        return std::nullopt;
    const Chips effective = std::min(me_seat.stack + me_seat.total_bet, largest);
    const double depth = static_cast<double>(effective) / static_cast<double>(view.big_blind);
    if (depth < 70.0 || depth > 140.0)
        return std::nullopt;

    std::vector<PublicAction> computed;
    if (actions == nullptr) {
        computed = public_actions(view);
        actions = &computed;
    }
    std::vector<int> raisers;
    for (const PublicAction& a : *actions) {
        if (a.action == Action::Fold)
            continue;
        if (a.action != Action::Raise)
            return std::nullopt;
        raisers.push_back(a.seat);
    }
    const int me = Pushfold::order(view, seat_id, dealt);
    if (me < 0)
        return std::nullopt;
    const std::vector<std::string>& names = names_at->second;
    const auto name_of = [&](int seat) -> std::optional<std::string> {
        const int o = Pushfold::order(view, seat, dealt);
        if (o < 0)
            return std::nullopt;
        return names[static_cast<std::size_t>(o)];
    };
    std::string label;
    if (raisers.empty()) {
        if (me >= n - 1)
            return std::nullopt;
        label = names[static_cast<std::size_t>(me)] + "-open";
    } else if (raisers.size() == 1) {
        const int o = Pushfold::order(view, raisers[0], dealt);
        if (o < 0 || me <= o)
            return std::nullopt;
        label = names[static_cast<std::size_t>(me)] + "-vs-" + names[static_cast<std::size_t>(o)];
    } else {
        const int o = raisers[0];
        const int j = raisers[1];
        if (raisers.size() > 4 || o == j || (seat_id != o && seat_id != j))
            return std::nullopt;
        for (std::size_t r = 0; r < raisers.size(); ++r)
            if (raisers[r] != (r % 2 == 0 ? o : j))
                return std::nullopt;
        const int last = raisers.back();
        if (last < 0 || static_cast<std::size_t>(last) >= view.seats.size())
            return std::nullopt;
        const bool all_in = view.seats[static_cast<std::size_t>(last)].stack <= 0;
        const auto po = name_of(o);
        const auto pj = name_of(j);
        if (!po || !pj)
            return std::nullopt;
        const std::string tail = (raisers.size() == 4 || all_in)
            ? std::string("jam")
            : std::to_string(raisers.size() - 1);
        label = *po + "-" + *pj + "-" + tail;
    }
    std::shared_ptr<const ChartNode> found = node(n, label);
    if (!found || found->player != names[static_cast<std::size_t>(me)])
        return std::nullopt;
    return ChartMatch { std::move(found), label, n, depth };
}

std::optional<ChartSpot> ChartTables::lookup(const View& view, int seat_id,
    std::span<const Card> hole, const std::vector<PublicAction>* actions) const
{
    const int h = hand_class::index(hole);
    if (h < 0 || view.legal.empty())
        return std::nullopt;
    std::optional<ChartMatch> match = node_for(view, seat_id, actions);
    if (!match)
        return std::nullopt;
    const ChartNode& node = *match->node;
    const auto hs = static_cast<std::size_t>(h);
    ChartSpot spot;
    spot.label = match->label;
    spot.players = match->players;
    spot.position = node.player;
    spot.depth_bb = match->depth_bb;
    double fold_ev = 0.0;
    bool fold_seen = false;
    for (std::size_t i = 0; i < node.actions.size(); ++i) {
        const ChartOption option { node.actions[i].action, node.actions[i].to_bb,
            node.frequency[i][hs] / 20.0, node.ev[i][hs] / 100.0 };
        if (option.action == Action::Fold && !fold_seen) {
            fold_ev = option.ev_bb;
            fold_seen = true;
        }
        spot.options.push_back(option);
    }
    for (ChartOption& option : spot.options)
        option.ev_bb -= fold_ev;
    spot.exploitability_bb = exploitability_.at(match->players);
    spot.version = version_;
    return spot;
}

Json ChartTables::strategy(const View& view, int seat_id, std::span<const Card> hole,
    const std::vector<PublicAction>* actions) const
{
    const std::optional<ChartSpot> spot = lookup(view, seat_id, hole, actions);
    if (!spot)
        return Json::object();
    const double bb = static_cast<double>(view.big_blind);
    Json choices = Json::array();
    for (const ChartOption& option : spot->options) {
        Action action = option.action;
        Chips amount = 0;
        if (action == Action::Raise) {
            if (!view.legal.raise)
                return Json::object();
            if (option.to_bb >= 100.0) {
                amount = view.legal.max_raise_to;
            } else {
                amount = std::clamp<Chips>(std::llround(option.to_bb * bb), view.legal.min_raise_to,
                    view.legal.max_raise_to);
            }
        } else if (action == Action::Call && !view.legal.call) {
            if (!view.legal.check)
                return Json::object();
            action = Action::Check;
        }
        Json choice = Json::object();
        choice["action"] = std::string(action_name(action));
        choice["amount"] = amount;
        choice["frequency"] = option.frequency;
        choice["ev"] = option.ev_bb * bb;
        choices.push_back(std::move(choice));
    }
    const std::string& label = spot->label;
    const auto ends_with = [&](std::string_view tail) {
        return label.size() >= tail.size()
            && label.compare(label.size() - tail.size(), tail.size(), tail) == 0;
    };
    const char* situation = ends_with("-open")    ? "前面都弃牌，开池或弃牌"
        : label.find("-vs-") != std::string::npos ? "面对开池"
        : ends_with("-jam")                       ? "面对全押"
                                                  : "加注战";
    const std::string scope = "翻牌前 100 BB 近似均衡";
    Json out = Json::object();
    out["supported"] = true;
    out["kind"] = "preflop";
    out["scope"] = scope;
    out["converged"] = true;
    out["frequencies"] = std::move(choices);
    out["exploitability"] = spot->exploitability_bb * bb;
    out["tolerance"] = bb * 0.01;
    out["spot"] = *spot;
    out["reason"]
        = fmt::format("{} · {} 人 · {} · {}（约 {} BB）。表来自简化的翻牌前博弈：只允许开池、"
                      "3-bet、4-bet、全押，底池始终两人；翻牌后的价值按“胜率兑现”假设估算，"
                      "不是完整求解。EV 相对弃牌，单位筹码。",
            scope, spot->players, spot->position, situation, std::lround(spot->depth_bb));
    return out;
}

std::optional<ChartMatch> Chart::node_for(
    const View& view, int seat_id, const std::vector<PublicAction>* actions)
{
    const auto t = tables();
    return t ? t->node_for(view, seat_id, actions) : std::nullopt;
}

std::optional<ChartSpot> Chart::lookup(const View& view, int seat_id, std::span<const Card> hole,
    const std::vector<PublicAction>* actions)
{
    const auto t = tables();
    return t ? t->lookup(view, seat_id, hole, actions) : std::nullopt;
}

double Chart::frequency(const ChartNode& node, Action action, std::span<const Card> hole)
{
    const int h = hand_class::index(hole);
    if (h < 0)
        return -1.0;
    for (std::size_t i = 0; i < node.actions.size(); ++i)
        if (node.actions[i].action == action)
            return node.frequency[i][static_cast<std::size_t>(h)] / 20.0;
    return -1.0;
}

Json Chart::strategy(const View& view, int seat_id, std::span<const Card> hole,
    const std::vector<PublicAction>* actions)
{
    const auto t = tables();
    return t ? t->strategy(view, seat_id, hole, actions) : Json::object();
}

} // namespace tallowick
