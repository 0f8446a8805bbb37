#include "cards/equity.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include "base/rng.h"
#include "cards/fast_rank.h"
#include "cards/hand_class.h"

namespace tallowick::equity {

namespace {

constexpr std::size_t MAX_HANDS = 9;

struct Tally {
    std::array<std::uint64_t, MAX_HANDS> win {};
    std::array<std::uint64_t, MAX_HANDS> tie {};
    std::array<double, MAX_HANDS> share {};
    std::array<double, MAX_HANDS> share_squares {};
    std::uint64_t boards = 0;

    void add(const int* strengths, std::size_t players)
    {
        int best = strengths[0];
        for (std::size_t p = 1; p < players; ++p)
            best = std::max(best, strengths[p]);
        int winners = 0;
        for (std::size_t p = 0; p < players; ++p)
            winners += strengths[p] == best;
        for (std::size_t p = 0; p < players; ++p) {
            if (strengths[p] != best)
                continue;
            if (winners == 1)
                ++win[p];
            else
                ++tie[p];
            share[p] += 1.0 / winners;
            share_squares[p] += 1.0 / (winners * winners);
        }
        ++boards;
    }
    void merge(const Tally& other)
    {
        for (std::size_t p = 0; p < MAX_HANDS; ++p) {
            win[p] += other.win[p];
            tie[p] += other.tie[p];
            share[p] += other.share[p];
            share_squares[p] += other.share_squares[p];
        }
        boards += other.boards;
    }
};

std::uint64_t choose(std::uint64_t n, std::uint64_t k)
{
    if (k > n)
        return 0;
    std::uint64_t r = 1;
    for (std::uint64_t i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

// Adds the remaining `left` board cards, taken from rest[from..], to every player's hand.
void enumerate_from(const std::vector<Card>& rest, std::size_t from, int left,
    const std::array<fast_rank::Hand, MAX_HANDS>& hands, std::size_t players, Tally& tally)
{
    if (left == 0) {
        std::array<int, MAX_HANDS> strengths {};
        for (std::size_t p = 0; p < players; ++p)
            strengths[p] = fast_rank::strength(hands[p]);
        tally.add(strengths.data(), players);
        return;
    }
    for (std::size_t i = from; i + static_cast<std::size_t>(left) <= rest.size(); ++i) {
        std::array<fast_rank::Hand, MAX_HANDS> next = hands;
        for (std::size_t p = 0; p < players; ++p)
            next[p] = hands[p].add(rest[i]);
        enumerate_from(rest, i + 1, left - 1, next, players, tally);
    }
}

Result finish(const Tally& tally, std::size_t players, bool exact)
{
    Result out;
    out.exact = exact;
    out.trials = tally.boards;
    const double n = tally.boards > 0 ? static_cast<double>(tally.boards) : 1.0;
    for (std::size_t p = 0; p < players; ++p) {
        out.win.push_back(static_cast<double>(tally.win[p]) / n);
        out.tie.push_back(static_cast<double>(tally.tie[p]) / n);
        const double mean = tally.share[p] / n;
        out.equity.push_back(mean);
        // The spread of one deal's pot share, over the square root of the deals drawn.
        const double variance = std::max(0.0, tally.share_squares[p] / n - mean * mean);
        out.standard_error.push_back(exact || n < 2.0 ? 0.0 : std::sqrt(variance / (n - 1.0)));
    }
    return out;
}

} // namespace

std::optional<std::vector<Card>> parse_cards(std::string_view text)
{
    std::vector<Card> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == ',') {
            ++at;
            continue;
        }
        // A rank of "10" takes three characters, any other rank two.
        const std::size_t width = (c == '1' && at + 1 < text.size() && text[at + 1] == '0') ? 3 : 2;
        if (at + width > text.size())
            return std::nullopt;
        const auto card = parse_card(text.substr(at, width));
        if (!card)
            return std::nullopt;
        out.push_back(*card);
        at += width;
    }
    return out;
}

std::optional<HandSpec> parse_hand(std::string_view text)
{
    if (text == "random" || text == "??")
        return HandSpec {};
    if (auto cls = hand_class::from_label(text))
        return HandSpec { {}, *cls };
    auto cards = parse_cards(text);
    if (!cards || cards->size() != 2 || (*cards)[0] == (*cards)[1])
        return std::nullopt;
    return HandSpec { *cards, -1 };
}

std::optional<Result> compute(const std::vector<HandSpec>& hands, const std::vector<Card>& board,
    std::uint64_t samples, std::uint64_t seed, std::string& error)
{
    const std::size_t players = hands.size();
    if (players < 2 || players > MAX_HANDS) {
        error = "需要 2 到 9 手牌";
        return std::nullopt;
    }
    if (board.size() == 1 || board.size() == 2 || board.size() > 5) {
        error = "公共牌必须是 0、3、4 或 5 张";
        return std::nullopt;
    }
    std::array<bool, DECK_SIZE> used {};
    const auto take = [&](Card card) {
        if (card < 0 || card >= DECK_SIZE || used[static_cast<std::size_t>(card)])
            return false;
        used[static_cast<std::size_t>(card)] = true;
        return true;
    };
    bool all_known = true;
    for (const HandSpec& h : hands) {
        if (h.known()) {
            if (!take(h.cards[0]) || !take(h.cards[1])) {
                error = "牌重复或无效";
                return std::nullopt;
            }
        } else {
            all_known = false;
        }
    }
    for (Card c : board)
        if (!take(c)) {
            error = "牌重复或无效";
            return std::nullopt;
        }
    const auto& combos = hand_class::combos();
    const auto& classes = hand_class::combo_classes();
    std::vector<std::vector<std::pair<Card, Card>>> class_combos(players);
    for (std::size_t p = 0; p < players; ++p) {
        if (hands[p].hand_class < 0)
            continue;
        for (std::size_t i = 0; i < combos.size(); ++i)
            if (classes[i] == hands[p].hand_class
                && !used[static_cast<std::size_t>(combos[i].first)]
                && !used[static_cast<std::size_t>(combos[i].second)])
                class_combos[p].push_back(combos[i]);
        if (class_combos[p].empty()) {
            error = "这个牌型的组合都已被占用";
            return std::nullopt;
        }
    }
    std::vector<Card> rest;
    for (Card c = 0; c < DECK_SIZE; ++c)
        if (!used[static_cast<std::size_t>(c)])
            rest.push_back(c);
    const int left = 5 - static_cast<int>(board.size());
    const std::uint64_t boards = choose(rest.size(), static_cast<std::uint64_t>(left));

    std::array<fast_rank::Hand, MAX_HANDS> base {};
    if (all_known && boards <= EXACT_BOARD_LIMIT) {
        for (std::size_t p = 0; p < players; ++p)
            base[p] = fast_rank::Hand().add(hands[p].cards).add(board);
        if (left == 0) {
            Tally tally;
            enumerate_from(rest, 0, 0, base, players, tally);
            return finish(tally, players, true);
        }
        // Split the work by the first added card.
        const Tally total = tbb::parallel_reduce(
            tbb::blocked_range<std::size_t>(0, rest.size() - static_cast<std::size_t>(left) + 1),
            Tally {},
            [&](const tbb::blocked_range<std::size_t>& range, Tally tally) {
                for (std::size_t i = range.begin(); i != range.end(); ++i) {
                    std::array<fast_rank::Hand, MAX_HANDS> next = base;
                    for (std::size_t p = 0; p < players; ++p)
                        next[p] = base[p].add(rest[i]);
                    enumerate_from(rest, i + 1, left - 1, next, players, tally);
                }
                return tally;
            },
            [](Tally a, const Tally& b) {
                a.merge(b);
                return a;
            });
        return finish(total, players, true);
    }

    if (samples == 0) {
        error = "抽样次数必须大于 0";
        return std::nullopt;
    }
    Rng rng(seed);
    Tally tally;
    std::vector<Card> deck;
    std::array<Card, 2 * MAX_HANDS> holes {};
    std::uint64_t rejected = 0;
    while (tally.boards < samples) {
        std::array<bool, DECK_SIZE> taken = used;
        bool clash = false;
        // Class hands are drawn uniformly from their holdings; a deal where two of them collide
        // is drawn again, which keeps the joint distribution exact.
        for (std::size_t p = 0; p < players && !clash; ++p) {
            if (hands[p].known()) {
                holes[2 * p] = hands[p].cards[0];
                holes[2 * p + 1] = hands[p].cards[1];
            } else if (hands[p].hand_class >= 0) {
                const auto& list = class_combos[p];
                const auto pick = list[static_cast<std::size_t>(
                    rng.integer(0, static_cast<std::int64_t>(list.size()) - 1))];
                if (taken[static_cast<std::size_t>(pick.first)]
                    || taken[static_cast<std::size_t>(pick.second)]) {
                    clash = true;
                    break;
                }
                taken[static_cast<std::size_t>(pick.first)] = true;
                taken[static_cast<std::size_t>(pick.second)] = true;
                holes[2 * p] = pick.first;
                holes[2 * p + 1] = pick.second;
            }
        }
        if (clash) {
            if (++rejected > 1000 * (samples + 1000)) {
                error = "无法发出互不冲突的手牌";
                return std::nullopt;
            }
            continue;
        }
        deck.clear();
        for (Card c = 0; c < DECK_SIZE; ++c)
            if (!taken[static_cast<std::size_t>(c)])
                deck.push_back(c);
        std::size_t drawn = 0;
        const auto draw = [&]() {
            const auto j = static_cast<std::size_t>(rng.integer(
                static_cast<std::int64_t>(drawn), static_cast<std::int64_t>(deck.size()) - 1));
            std::swap(deck[drawn], deck[j]);
            return deck[drawn++];
        };
        for (std::size_t p = 0; p < players; ++p)
            if (!hands[p].known() && hands[p].hand_class < 0) {
                holes[2 * p] = draw();
                holes[2 * p + 1] = draw();
            }
        fast_rank::Hand common = fast_rank::Hand().add(board);
        std::array<Card, 5> extra {};
        for (int k = 0; k < left; ++k)
            extra[static_cast<std::size_t>(k)] = draw();
        std::array<int, MAX_HANDS> strengths {};
        for (std::size_t p = 0; p < players; ++p) {
            fast_rank::Hand h = common.add(holes[2 * p]).add(holes[2 * p + 1]);
            for (int k = 0; k < left; ++k)
                h = h.add(extra[static_cast<std::size_t>(k)]);
            strengths[p] = fast_rank::strength(h);
        }
        tally.add(strengths.data(), players);
    }
    return finish(tally, players, false);
}

} // namespace tallowick::equity
