#include "cards/pot_equity.h"

#include <array>

#include "cards/fast_rank.h"

namespace tallowick::equity {

namespace {

struct Enumeration {
    const std::vector<PotClaim>& pots;
    std::vector<fast_rank::Hand> holes;
    std::vector<Card> remaining;
    std::vector<double> totals;
    std::vector<int> strengths;
    double boards = 0.0;

    void settle(const fast_rank::Hand& board)
    {
        for (std::size_t h = 0; h < holes.size(); ++h) {
            fast_rank::Hand hand = holes[h];
            hand.ranks += board.ranks - fast_rank::detail::SUIT_BIAS;
            hand.suits |= board.suits;
            strengths[h] = fast_rank::strength(hand);
        }
        for (const PotClaim& pot : pots) {
            int best = -1;
            int winners = 0;
            for (int h : pot.eligible) {
                if (strengths[static_cast<std::size_t>(h)] > best) {
                    best = strengths[static_cast<std::size_t>(h)];
                    winners = 1;
                } else if (strengths[static_cast<std::size_t>(h)] == best) {
                    ++winners;
                }
            }
            for (int h : pot.eligible)
                if (strengths[static_cast<std::size_t>(h)] == best)
                    totals[static_cast<std::size_t>(h)] += pot.amount / winners;
        }
        boards += 1.0;
    }

    void deal(const fast_rank::Hand& board, std::size_t from, int left)
    {
        if (left == 0) {
            settle(board);
            return;
        }
        for (std::size_t i = from; i + static_cast<std::size_t>(left) <= remaining.size(); ++i)
            deal(board.add(remaining[i]), i + 1, left - 1);
    }
};

} // namespace

std::vector<double> exact_pot_shares(const std::vector<std::vector<Card>>& hands,
    const std::vector<Card>& board, const std::vector<PotClaim>& pots,
    const std::vector<Card>& dead)
{
    std::array<bool, DECK_SIZE> used {};
    Enumeration run { pots, {}, {}, std::vector<double>(hands.size(), 0.0),
        std::vector<int>(hands.size(), 0) };
    for (const auto& hand : hands) {
        run.holes.push_back(fast_rank::Hand {}.add(hand));
        for (Card card : hand)
            used[static_cast<std::size_t>(card)] = true;
    }
    for (Card card : board)
        used[static_cast<std::size_t>(card)] = true;
    for (Card card : dead)
        used[static_cast<std::size_t>(card)] = true;
    for (Card card = 0; card < DECK_SIZE; ++card)
        if (!used[static_cast<std::size_t>(card)])
            run.remaining.push_back(card);
    run.deal(fast_rank::Hand {}.add(board), 0, 5 - static_cast<int>(board.size()));
    for (double& total : run.totals)
        total /= run.boards;
    return run.totals;
}

} // namespace tallowick::equity
