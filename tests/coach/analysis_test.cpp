#include <gtest/gtest.h>

#include "coach/analysis.h"

namespace tallowick {
namespace {

std::vector<std::string> keys(const Json& object)
{
    std::vector<std::string> out;
    for (const auto& [key, value] : object.items())
        out.push_back(key);
    return out;
}

Analysis sample_analysis()
{
    Analysis a;
    a.equity = 0.42;
    a.win = 0.4;
    a.tie = 0.04;
    a.pot_equity = 0.41;
    a.cost = 20;
    a.eligible_pot = 60;
    a.odds = 1.0 / 3.0;
    a.call_ev = 4.6;
    a.ev_error = 2.0;
    a.samples = 1600;
    a.opponents = 1;
    a.action = "call";
    a.reason = "跟注成本与预计可分回的筹码相容；先控制投入，留意后续下注压力。";
    a.strategy.supported = true;
    a.strategy.converged = true;
    a.strategy.scope = "河牌抽象 CFR";
    a.strategy.frequencies = { { "fold", 0, 0.2, 0.0 }, { "call", 0, 0.8, std::nullopt } };
    a.strategy.exploitability = 1.5;
    a.strategy.tolerance = 3.0;
    a.strategy.iterations = 1200;
    a.strategy.version = "river-3-multisize";
    a.model = "range-3";
    a.acceptance = 0.99;
    a.equity_error = 0.0245;
    return a;
}

TEST(Analysis, KeysInTheirOrder)
{
    const Json out = sample_analysis();
    EXPECT_EQ(keys(out),
        (std::vector<std::string> { "equity", "win", "tie", "pot_equity", "cost", "eligible_pot",
            "odds", "call_ev", "ev_error", "samples", "opponents", "action", "amount", "reason",
            "ranges", "strategy", "model", "acceptance", "equity_error" }));
    EXPECT_EQ(keys(out["strategy"]),
        (std::vector<std::string> { "supported", "scope", "converged", "frequencies",
            "exploitability", "tolerance", "reason", "iterations", "version" }));
    EXPECT_FALSE(out["strategy"]["frequencies"][1].contains("ev"));

    Strategy unsupported;
    unsupported.reason = "尚未到河牌：当前提供范围权益与价格分析，未求解后续街。";
    EXPECT_EQ(
        Json(unsupported), Json({ { "supported", false }, { "reason", unsupported.reason } }));
}

TEST(Analysis, ReadsBackWhatItWrites)
{
    const Analysis a = sample_analysis();
    const auto back = analysis_from_json(Json::parse(Json(a).dump()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, a);
    Json broken = Json(a);
    broken["samples"] = 1.5;
    EXPECT_FALSE(analysis_from_json(broken));
    broken = Json(a);
    broken["action"] = "shove";
    EXPECT_FALSE(analysis_from_json(broken));
    EXPECT_FALSE(strategy_from_json(Json::object()));
    EXPECT_FALSE(strategy_from_json(Json({ { "frequencies", 3 } })));
}

TEST(Analysis, ResultForms)
{
    AnalysisResult result;
    EXPECT_EQ(Json(result), Json::object());
    result.error = "没有需要对比的对手";
    EXPECT_EQ(Json(result), Json({ { "error", "没有需要对比的对手" } }));
}

} // namespace
} // namespace tallowick
