#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "strategy/preflop_chart.h"
#include "strategy/pushfold.h"
#include "strategy/strategy_text.h"

namespace tallowick {
namespace {

TEST(StrategyText, FrequenciesRoundToTheAlphabetsSteps)
{
    const std::vector<double> f = { 0.0, 0.04, 0.26, 0.96, 1.0, 1.2, -0.1 };
    EXPECT_EQ(strategy_text::encode_frequencies(f, PushfoldTables::SYMBOLS), "003aaa0");
    EXPECT_EQ(strategy_text::encode_frequencies(f, ChartTables::DIGITS), "015jkk0");
    EXPECT_EQ(
        strategy_text::encode_hundredths(std::vector<double> { 1.234, -2.5, 0.0 }), "123,-250,0");
}

TEST(StrategyText, A169ClassRowSurvivesTheRoundTrip)
{
    std::vector<double> frequencies;
    std::vector<double> values;
    for (int h = 0; h < hand_class::CLASS_COUNT; ++h) {
        frequencies.push_back((h % 21) / 20.0);
        values.push_back((h - 84) * 1.37);
    }
    const auto places = strategy_text::decode_symbols(
        strategy_text::encode_frequencies(frequencies, ChartTables::DIGITS), ChartTables::DIGITS);
    const auto hundredths
        = strategy_text::decode_integers(strategy_text::encode_hundredths(values));
    ASSERT_TRUE(places && hundredths);
    for (std::size_t h = 0; h < frequencies.size(); ++h) {
        EXPECT_EQ((*places)[h], h % 21);
        EXPECT_EQ((*hundredths)[h], std::lround(values[h] * 100.0));
    }
    EXPECT_FALSE(strategy_text::decode_symbols(Json("012"), ChartTables::DIGITS));
    EXPECT_FALSE(strategy_text::decode_integers(Json("1,2,3")));
}

} // namespace
} // namespace tallowick
