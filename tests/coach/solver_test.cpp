#include <gtest/gtest.h>

#include "coach/river_cfr.h"
#include "coach/turn_cfr.h"
#include "support/solver_fixtures.h"

namespace tallowick {
namespace {

using testing::cards;
using testing::HeadsUpSpot;

const std::vector<Card> TURN = cards({ "Ks", "Qd", "7h", "4c" });
const std::vector<Card> RIVER = cards({ "Ks", "Qd", "7h", "4c", "2s" });

PublicState on(const std::vector<Card>& board, HeadsUpSpot spot = {})
{
    spot.board = board;
    return spot.state();
}

// Spots outside a solver's scope finish at once with the reason as their result.
TEST(Solver, UnsupportedSpotsFinishWithTheirReason)
{
    HeadsUpSpot short_call;
    short_call.villain_bet = 100;
    short_call.hero_stack = 60;
    HeadsUpSpot broke;
    broke.villain_stack = 0;
    const auto with_seat = [](PublicState state, PublicSeat seat) {
        state.seats.push_back(seat);
        return state;
    };
    struct Case {
        const char* name;
        PublicState state;
        std::string_view street; // the solver that refuses: the board's street, or the other
        std::string_view reason;
    };
    const std::string_view SHORT = "存在短码跟注或之前的贡献差：当前不求解边池或不同权益资格。";
    const std::string_view EXCESS = "有其他座位的超额贡献：当前不求解这类边池。";
    const std::vector<Case> cases = {
        { "river solver on the turn", on(TURN), "river",
            "尚未到河牌：当前提供范围权益与价格分析，未求解后续街。" },
        { "turn solver on the river", on(RIVER), "turn", "转牌求解只在转牌圈运行。" },
        { "three on the river", with_seat(on(RIVER), { 2, 900, 0, 100, true, false }), "river",
            "仍有多名玩家：本求解器只覆盖剩两人的河牌，不将双人频率套用到多人。" },
        { "three on the turn", with_seat(on(TURN), { 2, 900, 0, 100, true, false }), "turn",
            "仍有多名玩家：转牌求解只覆盖剩两人的底池，不将双人频率套用到多人。" },
        { "short call on the river", on(RIVER, short_call), "river", SHORT },
        { "short call on the turn", on(TURN, short_call), "turn", SHORT },
        { "excess on the river", with_seat(on(RIVER), { 2, 900, 0, 150, true, true }), "river",
            EXCESS },
        { "excess on the turn", with_seat(on(TURN), { 2, 900, 0, 150, true, true }), "turn",
            EXCESS },
        { "broke on the river", on(RIVER, broke), "river", RiverCfr::DEFAULT_REASON },
        { "broke on the turn", on(TURN, broke), "turn", TurnCfr::DEFAULT_REASON },
    };
    for (const Case& c : cases) {
        std::unique_ptr<HeadsUpCfr> solver;
        if (c.street == "river")
            solver = std::make_unique<RiverCfr>(c.state);
        else
            solver = std::make_unique<TurnCfr>(c.state);
        EXPECT_EQ(solver->reason(), c.reason) << c.name;
        EXPECT_FALSE(solver->supported()) << c.name;
        EXPECT_TRUE(solver->finished()) << c.name;
        const auto result = solver->result();
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_FALSE(result->supported) << c.name;
        EXPECT_EQ(result->reason, c.reason) << c.name;
    }
}

TEST(Solver, TheBoardPicksTheSolver)
{
    HeadsUpSpot spot;
    spot.board = TURN;
    const auto turn = make_solver(spot.state(), 0);
    EXPECT_NE(dynamic_cast<const TurnCfr*>(turn.get()), nullptr);
    EXPECT_EQ(turn->target(), 600);
    EXPECT_EQ(make_solver(spot.state(), 1)->target(), 1200);
    spot.board = RIVER;
    const auto river = make_solver(spot.state(), 0);
    EXPECT_NE(dynamic_cast<const RiverCfr*>(river.get()), nullptr);
    EXPECT_EQ(river->target(), 1200);
    EXPECT_EQ(make_solver(spot.state(), 1)->target(), 2400);
}

} // namespace
} // namespace tallowick
