#include "coach/analysis.h"

#include <cmath>

#include "table/table_json.h"

namespace tallowick {

void to_json(Json& out, const PublicState& state)
{
    out = Json::object();
    Json seats = Json::array();
    for (const PublicSeat& seat : state.seats) {
        Json s = Json::object();
        s["id"] = seat.id;
        s["stack"] = seat.stack;
        s["street_bet"] = seat.street_bet;
        s["total_bet"] = seat.total_bet;
        s["in_hand"] = seat.in_hand;
        s["folded"] = seat.folded;
        s["loose"] = seat.loose;
        s["charted"] = seat.charted;
        seats.push_back(std::move(s));
    }
    out["seats"] = std::move(seats);
    out["hole"] = state.hole;
    out["board"] = state.board;
    out["phase"] = std::string(phase_name(state.phase));
    out["actor"] = state.actor;
    out["big_blind"] = state.big_blind;
    out["pot"] = state.pot;
    out["current_bet"] = state.current_bet;
    out["legal"] = state.legal;
    out["button"] = state.button;
    out["actions"] = state.actions;
    out["model"] = state.model;
    out["solver_version"] = state.solver_version;
}

void to_json(Json& out, const StrategyEntry& entry)
{
    out = Json::object();
    out["action"] = entry.action;
    out["amount"] = entry.amount;
    out["frequency"] = entry.frequency;
    if (entry.ev)
        out["ev"] = *entry.ev;
}

void to_json(Json& out, const Strategy& strategy)
{
    out = Json::object();
    out["supported"] = strategy.supported;
    if (!strategy.kind.empty())
        out["kind"] = strategy.kind;
    if (!strategy.scope.empty())
        out["scope"] = strategy.scope;
    if (strategy.converged)
        out["converged"] = *strategy.converged;
    if (strategy.supported || !strategy.frequencies.empty())
        out["frequencies"] = strategy.frequencies;
    const auto put = [&](const char* key, const auto& value) {
        if (value)
            out[key] = *value;
    };
    put("exploitability", strategy.exploitability);
    put("tolerance", strategy.tolerance);
    out["reason"] = strategy.reason;
    put("iterations", strategy.iterations);
    put("bucket", strategy.bucket);
    put("range_samples", strategy.range_samples);
    put("rivers", strategy.rivers);
    put("nodes", strategy.nodes);
    put("buckets", strategy.buckets);
    put("precision", strategy.precision);
    put("aggression_limit", strategy.aggression_limit);
    if (!strategy.version.empty())
        out["version"] = strategy.version;
    put("facing_bet", strategy.facing_bet);
    put("preparing", strategy.preparing);
    if (strategy.budget_limited)
        out["budget_limited"] = true;
    if (!strategy.spot.is_null())
        out["spot"] = strategy.spot;
}

namespace {

constexpr std::int64_t CHIP_LIMIT = 1'000'000'000'000LL;

std::optional<double> real_at(const Json& in, const char* key)
{
    if (!in.contains(key) || !in[key].is_number())
        return std::nullopt;
    const double value = in[key].get<double>();
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> small_at(const Json& in, const char* key)
{
    if (auto v = member_integer(in, key, -1'000'000'000, 1'000'000'000))
        return static_cast<int>(*v);
    return std::nullopt;
}

} // namespace

std::optional<Strategy> strategy_from_json(const Json& in)
{
    if (!in.is_object() || in.empty())
        return std::nullopt;
    Strategy out;
    out.supported = member_bool(in, "supported").value_or(false);
    out.kind = member_text(in, "kind");
    out.scope = member_text(in, "scope");
    out.converged = member_bool(in, "converged");
    if (in.contains("frequencies")) {
        if (!in["frequencies"].is_array())
            return std::nullopt;
        for (const Json& e : in["frequencies"]) {
            if (!e.is_object())
                return std::nullopt;
            StrategyEntry entry;
            entry.action = member_text(e, "action");
            const auto amount = member_integer(e, "amount", 0, CHIP_LIMIT);
            const auto frequency = real_at(e, "frequency");
            if (entry.action.empty() || !amount || !frequency)
                return std::nullopt;
            entry.amount = *amount;
            entry.frequency = *frequency;
            entry.ev = real_at(e, "ev");
            out.frequencies.push_back(std::move(entry));
        }
    }
    out.exploitability = real_at(in, "exploitability");
    out.tolerance = real_at(in, "tolerance");
    out.reason = member_text(in, "reason");
    out.iterations = small_at(in, "iterations");
    out.bucket = small_at(in, "bucket");
    out.range_samples = small_at(in, "range_samples");
    out.rivers = small_at(in, "rivers");
    out.nodes = small_at(in, "nodes");
    out.buckets = small_at(in, "buckets");
    out.precision = small_at(in, "precision");
    out.aggression_limit = small_at(in, "aggression_limit");
    out.version = member_text(in, "version");
    out.facing_bet = member_bool(in, "facing_bet");
    out.preparing = member_bool(in, "preparing");
    out.budget_limited = member_bool(in, "budget_limited").value_or(false);
    if (in.contains("spot"))
        out.spot = in["spot"];
    return out;
}

void to_json(Json& out, const Analysis& a)
{
    out = Json::object();
    out["equity"] = a.equity;
    out["win"] = a.win;
    out["tie"] = a.tie;
    out["pot_equity"] = a.pot_equity;
    out["cost"] = a.cost;
    out["eligible_pot"] = a.eligible_pot;
    out["odds"] = a.odds;
    out["call_ev"] = a.call_ev;
    out["ev_error"] = a.ev_error;
    out["samples"] = a.samples;
    out["opponents"] = a.opponents;
    out["action"] = a.action;
    out["amount"] = a.amount;
    out["reason"] = a.reason;
    out["ranges"] = a.ranges;
    out["strategy"] = a.strategy;
    out["model"] = a.model;
    out["acceptance"] = a.acceptance;
    out["equity_error"] = a.equity_error;
}

std::optional<Analysis> analysis_from_json(const Json& in)
{
    if (!in.is_object())
        return std::nullopt;
    Analysis a;
    const auto real = [&](const char* key, double& into) {
        const auto v = real_at(in, key);
        if (v)
            into = *v;
        return v.has_value();
    };
    const auto chips = [&](const char* key, Chips& into) {
        const auto v = member_integer(in, key, 0, CHIP_LIMIT);
        if (v)
            into = *v;
        return v.has_value();
    };
    const auto count = [&](const char* key, int& into) {
        const auto v = member_integer(in, key, 0, 1'000'000'000);
        if (v)
            into = static_cast<int>(*v);
        return v.has_value();
    };
    if (!real("equity", a.equity) || !real("win", a.win) || !real("tie", a.tie)
        || !real("pot_equity", a.pot_equity) || !chips("cost", a.cost)
        || !chips("eligible_pot", a.eligible_pot) || !real("odds", a.odds)
        || !real("call_ev", a.call_ev) || !real("ev_error", a.ev_error)
        || !count("samples", a.samples) || !count("opponents", a.opponents)
        || !chips("amount", a.amount))
        return std::nullopt;
    a.action = member_text(in, "action");
    if (a.action != "fold" && a.action != "check" && a.action != "call" && a.action != "raise")
        return std::nullopt;
    a.reason = member_text(in, "reason");
    if (in.contains("ranges") && in["ranges"].is_array())
        a.ranges = in["ranges"];
    if (in.contains("strategy")) {
        auto strategy = strategy_from_json(in["strategy"]);
        if (strategy)
            a.strategy = std::move(*strategy);
    }
    a.model = member_text(in, "model");
    real("acceptance", a.acceptance);
    real("equity_error", a.equity_error);
    return a;
}

void to_json(Json& out, const AnalysisResult& result)
{
    if (result.failed()) {
        out = Json::object();
        out["error"] = result.error;
    } else if (result.analysis) {
        to_json(out, *result.analysis);
    } else {
        out = Json::object();
    }
}

} // namespace tallowick
