#include "cards/preflop_equity.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <unordered_map>

#include <tbb/parallel_for.h>

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "cards/fast_rank.h"

namespace tallowick {

namespace {

constexpr std::array<char, 8> MAGIC = { 'T', 'W', 'E', 'Q', 'U', 'I', 'T', '1' };

// All 24 orderings of the four suits.
const std::array<std::array<int, 4>, 24>& suit_permutations()
{
    static const auto perms = [] {
        std::array<std::array<int, 4>, 24> out {};
        std::array<int, 4> p = { 0, 1, 2, 3 };
        std::size_t at = 0;
        do
            out[at++] = p;
        while (std::next_permutation(p.begin(), p.end()));
        return out;
    }();
    return perms;
}

// A matchup written as four bytes, first hand's higher card first; the canonical form of a
// matchup is the smallest key over all suit renamings and both orders of the hands. `swapped`
// tells whether that smallest key lists the second hand first.
std::uint32_t hand_key(Card x, Card y)
{
    if (x < y)
        std::swap(x, y);
    return static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
}

std::uint32_t canonical_key(Card a, Card b, Card c, Card d, bool& swapped)
{
    std::uint32_t best = 0xFFFFFFFFU;
    swapped = false;
    for (const auto& p : suit_permutations()) {
        const auto map = [&](Card card) {
            return make_card(rank_of(card), p[static_cast<std::size_t>(suit_of(card))]);
        };
        const std::uint32_t first = hand_key(map(a), map(b));
        const std::uint32_t second = hand_key(map(c), map(d));
        const std::uint32_t straight = first << 16 | second;
        const std::uint32_t crossed = second << 16 | first;
        if (straight < best) {
            best = straight;
            swapped = false;
        }
        if (crossed < best) {
            best = crossed;
            swapped = true;
        }
    }
    return best;
}

struct MatchupIndex {
    std::vector<std::uint32_t> keys; // canonical key per matchup, by index
    std::unordered_map<std::uint32_t, std::uint32_t> index_of;

    MatchupIndex()
    {
        const auto& combos = hand_class::combos();
        for (std::size_t i = 0; i < combos.size(); ++i)
            for (std::size_t j = i + 1; j < combos.size(); ++j) {
                const auto [a, b] = combos[i];
                const auto [c, d] = combos[j];
                if (a == c || a == d || b == c || b == d)
                    continue;
                bool swapped = false;
                const std::uint32_t key = canonical_key(a, b, c, d, swapped);
                if (index_of.emplace(key, static_cast<std::uint32_t>(keys.size())).second)
                    keys.push_back(key);
            }
    }
};

const MatchupIndex& matchups()
{
    static const MatchupIndex index;
    return index;
}

PreflopEquity::Outcome enumerate(Card a, Card b, Card c, Card d)
{
    using fast_rank::Hand;
    std::array<Card, 48> rest {};
    int count = 0;
    for (Card card = 0; card < DECK_SIZE; ++card)
        if (card != a && card != b && card != c && card != d)
            rest[static_cast<std::size_t>(count++)] = card;
    const Hand first = Hand().add(a).add(b);
    const Hand second = Hand().add(c).add(d);
    std::uint32_t win = 0;
    std::uint32_t tie = 0;
    for (int i1 = 0; i1 < 44; ++i1) {
        const Hand f1 = first.add(rest[i1]), s1 = second.add(rest[i1]);
        for (int i2 = i1 + 1; i2 < 45; ++i2) {
            const Hand f2 = f1.add(rest[i2]), s2 = s1.add(rest[i2]);
            for (int i3 = i2 + 1; i3 < 46; ++i3) {
                const Hand f3 = f2.add(rest[i3]), s3 = s2.add(rest[i3]);
                for (int i4 = i3 + 1; i4 < 47; ++i4) {
                    const Hand f4 = f3.add(rest[i4]), s4 = s3.add(rest[i4]);
                    for (int i5 = i4 + 1; i5 < 48; ++i5) {
                        const int x = fast_rank::strength(f4.add(rest[i5]));
                        const int y = fast_rank::strength(s4.add(rest[i5]));
                        win += x > y;
                        tie += x == y;
                    }
                }
            }
        }
    }
    return { win, tie };
}

} // namespace

PreflopEquity::PreflopEquity(std::vector<Outcome> outcomes)
    : outcomes_(std::move(outcomes))
{
    derive_class_tables();
}

std::size_t PreflopEquity::matchup_count()
{
    return matchups().keys.size();
}

std::array<Card, 4> PreflopEquity::matchup(std::size_t index)
{
    const std::uint32_t key = matchups().keys.at(index);
    return { static_cast<Card>(key >> 24), static_cast<Card>((key >> 16) & 0xFF),
        static_cast<Card>((key >> 8) & 0xFF), static_cast<Card>(key & 0xFF) };
}

PreflopEquity PreflopEquity::build(const std::function<void(std::size_t, std::size_t)>& progress)
{
    const std::size_t total = matchup_count();
    std::vector<Outcome> outcomes(total);
    std::atomic<std::size_t> done { 0 };
    const auto report_from = std::this_thread::get_id();
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, total, 16),
        [&](const tbb::blocked_range<std::size_t>& range) {
            for (std::size_t i = range.begin(); i != range.end(); ++i) {
                const auto m = matchup(i);
                outcomes[i] = enumerate(m[0], m[1], m[2], m[3]);
            }
            const std::size_t now = done += range.size();
            if (progress && std::this_thread::get_id() == report_from)
                progress(now, total);
        });
    return PreflopEquity(std::move(outcomes));
}

std::optional<PreflopEquity::Outcome> PreflopEquity::outcome(Card a, Card b, Card c, Card d) const
{
    const std::array<Card, 4> cards = { a, b, c, d };
    for (std::size_t i = 0; i < 4; ++i) {
        if (cards[i] < 0 || cards[i] >= DECK_SIZE)
            return std::nullopt;
        for (std::size_t j = i + 1; j < 4; ++j)
            if (cards[i] == cards[j])
                return std::nullopt;
    }
    bool swapped = false;
    const std::uint32_t key = canonical_key(a, b, c, d, swapped);
    const auto at = matchups().index_of.find(key);
    if (at == matchups().index_of.end())
        return std::nullopt;
    Outcome o = outcomes_[at->second];
    if (swapped)
        o.win = BOARDS - o.win - o.tie;
    return o;
}

double PreflopEquity::equity(Card a, Card b, Card c, Card d) const
{
    const auto o = outcome(a, b, c, d);
    return o ? o->equity() : 0.0;
}

void PreflopEquity::derive_class_tables()
{
    constexpr int N = hand_class::CLASS_COUNT;
    class_equity_.assign(N * N, 0.0);
    class_weight_.assign(N * N, 0);
    const auto& combos = hand_class::combos();
    const auto& classes = hand_class::combo_classes();
    const MatchupIndex& index = matchups();
    for (std::size_t i = 0; i < combos.size(); ++i)
        for (std::size_t j = i + 1; j < combos.size(); ++j) {
            const auto [a, b] = combos[i];
            const auto [c, d] = combos[j];
            if (a == c || a == d || b == c || b == d)
                continue;
            bool swapped = false;
            const std::uint32_t key = canonical_key(a, b, c, d, swapped);
            Outcome o = outcomes_[index.index_of.at(key)];
            if (swapped)
                o.win = BOARDS - o.win - o.tie;
            const double e = o.equity();
            const auto ci = static_cast<std::size_t>(classes[i]);
            const auto cj = static_cast<std::size_t>(classes[j]);
            class_equity_[ci * N + cj] += e;
            class_equity_[cj * N + ci] += 1.0 - e;
            class_weight_[ci * N + cj] += 1;
            class_weight_[cj * N + ci] += 1;
        }
    // Weights count ordered pairs (first holding, second holding), so a pair of holdings of
    // the same class counts twice on the diagonal, once in each order, as it should.
    for (std::size_t k = 0; k < class_equity_.size(); ++k)
        if (class_weight_[k] > 0)
            class_equity_[k] /= class_weight_[k];
}

std::optional<PreflopEquity> PreflopEquity::load(const std::filesystem::path& path)
{
    // The cache is a regular file of exactly the header and every matchup's two counts.
    const std::size_t count = matchup_count();
    const std::size_t size = MAGIC.size() + sizeof(std::uint32_t) * (1 + 2 * count);
    const std::optional<std::string> bytes = read_whole_file(path, size, FinalLink::Follow);
    if (!bytes || bytes->size() != size || !std::equal(MAGIC.begin(), MAGIC.end(), bytes->begin()))
        return std::nullopt;
    const auto word = [&bytes](std::size_t index) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes->data() + MAGIC.size() + 4 * index, sizeof value);
        return value;
    };
    if (word(0) != count)
        return std::nullopt;
    std::vector<Outcome> outcomes(count);
    for (std::size_t i = 0; i < count; ++i) {
        outcomes[i] = { word(1 + 2 * i), word(2 + 2 * i) };
        if (outcomes[i].win > BOARDS || outcomes[i].tie > BOARDS - outcomes[i].win)
            return std::nullopt;
    }
    return PreflopEquity(std::move(outcomes));
}

bool PreflopEquity::save(const std::filesystem::path& path) const
{
    // The header, then each matchup's win and tie counts, in the machine's byte order.
    const auto count = static_cast<std::uint32_t>(outcomes_.size());
    std::string bytes(MAGIC.begin(), MAGIC.end());
    const auto append = [&bytes](std::uint32_t value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    bytes.reserve(MAGIC.size() + sizeof count + outcomes_.size() * 2 * sizeof count);
    append(count);
    for (const Outcome& o : outcomes_) {
        append(o.win);
        append(o.tie);
    }
    return !write_file_atomically(path, bytes);
}

} // namespace tallowick
