#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/evaluator.h"
#include "cards/hand_rank_json.h"
#include "support/cards.h"

namespace tallowick {
namespace {

using testing::cards_of;

int score_of(int category, const std::vector<int>& kickers)
{
    int score = category;
    for (std::size_t i = 0; i < 5; ++i)
        score = score * 15 + (i < kickers.size() ? kickers[i] : 0);
    return score;
}

TEST(Evaluator, EdgeCasesScoreAsPokerRulesSay)
{
    struct Case {
        const char* cards;
        int category;
        std::vector<int> kickers;
    };
    const Case cases[] = {
        { "As 2d 3c 4h 5s", 4, { 5 } }, // wheel: the ace plays low
        { "Ah Kd Qc Js 10h", 4, { 14 } }, // broadway
        { "Kh As 2d 3c 4h", 0, { 14, 13, 4, 3, 2 } }, // no wrap-around straight
        { "5h 4h 3h 2h Ah", 8, { 5 } }, // five-high straight flush
        { "Ah 2h 3h 4h 5h 6d 7c", 8, { 5 } }, // it beats the seven-high straight
        { "Ah Jh 9h 5h 2h 3d 4c", 5, { 14, 11, 9, 5, 2 } }, // flush and a straight apart
        { "Ks Kd 8h 8c 6s 6d 2h", 2, { 13, 8, 6 } }, // third pair gives the kicker
        { "Ks Kd 8h 8c 6s 6d Qh", 2, { 13, 8, 12 } },
        { "9s 9d 9h 5c 5s 5d Ah", 6, { 9, 5 } }, // two trips make a full house
        { "9s 9d 9h 9c Ks Kd Kh", 7, { 9, 13 } },
        { "7s 7d 7h Qc 2s", 3, { 7, 12, 2 } },
        { "Jc Jd 4s 8h 3c 2d", 1, { 11, 8, 4, 3 } },
    };
    for (const Case& c : cases) {
        const auto rank = evaluate(cards_of(c.cards));
        ASSERT_TRUE(rank.has_value()) << c.cards;
        EXPECT_EQ(rank->category, c.category) << c.cards;
        EXPECT_EQ(rank->kickers, c.kickers) << c.cards;
        EXPECT_EQ(rank->score, score_of(c.category, c.kickers)) << c.cards;
        EXPECT_EQ(rank->name, evaluator::NAMES[c.category]) << c.cards;
        EXPECT_EQ(evaluator::category_of(rank->score), c.category) << c.cards;
    }
}

TEST(Evaluator, OrderingAcrossCategoriesAndWithinStraights)
{
    const auto score = [](const char* text) { return evaluate(cards_of(text))->score; };
    EXPECT_EQ(score("As 2d 3c 4h 5s"), 4 * 759375 + 5 * 50625);
    EXPECT_LT(score("As 2d 3c 4h 5s"), score("2s 3d 4c 5h 6s"));
    EXPECT_GT(score("5h 4h 3h 2h Ah"), score("As Ad Ac Ah Ks"));
    EXPECT_GT(score("As Ad Ac Ah 2s"), score("Ks Kd Kc Kh Qs"));
    EXPECT_GT(score("2s 2d 3c 3h 4s"), score("As Ad Kc Qh Js"));
}

TEST(Evaluator, BoardThatPlaysIsDescribedInInputOrderAndTies)
{
    const auto first = evaluate(cards_of("2c 3d As Ks Qd Jc 10h"));
    const auto second = evaluate(cards_of("4c 5h As Ks Qd Jc 10h"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->cards, cards_of("As Ks Qd Jc 10h"));
    EXPECT_EQ(second->cards, cards_of("As Ks Qd Jc 10h"));
    EXPECT_EQ(first->score, second->score);
}

TEST(Evaluator, RefusesWrongCountsOutOfRangeCardsAndRepeats)
{
    const std::vector<Card> refused[] = {
        { 0, 1, 2, 3 },
        { 0, 1, 2, 3, 4, 5, 6, 7 },
        { 0, 1, 2, 3, 52 },
        { -1, 1, 2, 3, 4 },
        { 0, 1, 2, 3, 3 },
        { 10, 20, 30, 40, 50, 5, 10 },
        {},
    };
    for (const auto& cards : refused)
        EXPECT_FALSE(evaluate(cards).has_value()) << cards.size();
}

TEST(Evaluator, CardTextAndParsing)
{
    EXPECT_EQ(card_text(0), "2♠");
    EXPECT_EQ(card_text(51), "A♣");
    EXPECT_EQ(card_text(12), "A♠");
    EXPECT_EQ(card_text(13), "2♥");
    EXPECT_EQ(card_text(8), "10♠");
    EXPECT_EQ(cards_text(std::vector<Card> { 12, 13 }), "A♠ 2♥");

    const std::pair<const char*, std::optional<Card>> parsed[] = {
        { "As", 12 },
        { "10h", 21 },
        { "Td", 34 },
        { "a♠", 12 },
        { "kC", 50 },
        { "2♦", 26 },
        { "9♣", 46 },
        { "Xx", std::nullopt },
        { "A", std::nullopt },
        { "Ahh", std::nullopt },
        { "", std::nullopt },
        { "1s", std::nullopt },
        { "10", std::nullopt },
        { "A♠♠", std::nullopt },
        { "Ax", std::nullopt },
    };
    for (const auto& [text, card] : parsed)
        EXPECT_EQ(parse_card(text), card) << text;
    for (Card card = 0; card < DECK_SIZE; ++card)
        EXPECT_EQ(parse_card(card_text(card)), card);
}

TEST(Evaluator, DescriptionSurvivesJson)
{
    const auto rank = evaluate(cards_of("Ah Jh 9h 5h 2h 3d 4c")).value();
    const Json json = rank;
    const auto back = hand_rank_from_json(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->score, rank.score);
    EXPECT_EQ(back->name, rank.name);
    EXPECT_EQ(back->kickers, rank.kickers);
    EXPECT_EQ(back->cards, rank.cards);

    Json broken = json;
    broken["cards"][0] = 52;
    EXPECT_FALSE(hand_rank_from_json(broken).has_value());
    broken = json;
    broken.erase("kickers");
    EXPECT_FALSE(hand_rank_from_json(broken).has_value());
}

} // namespace
} // namespace tallowick
