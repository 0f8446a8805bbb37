#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cards/evaluator.h"
#include "cards/hand_class.h"

namespace tallowick {

// Exact heads-up all-in equities before the flop, for every pair of non-overlapping holdings:
// each matchup is scored over all 1,712,304 boards of the 48 remaining cards. Matchups that
// differ only by a renaming of suits (or by swapping the two hands) share one entry, which
// leaves 47,008 distinct matchups to enumerate. On top of those the cache keeps, per pair of
// hand classes, the mean equity over all their non-overlapping holdings and how many such
// holding pairs there are: the card-removal weights the solvers need.
class PreflopEquity {
public:
    static constexpr std::uint32_t BOARDS = 1'712'304;
    static constexpr std::string_view FILE_NAME = "preflop-equity.bin";

    struct Outcome {
        std::uint32_t win = 0; // boards the first hand wins
        std::uint32_t tie = 0; // boards that split the pot
        double equity() const { return (win + 0.5 * tie) / BOARDS; }
        double win_rate() const { return static_cast<double>(win) / BOARDS; }
        double tie_rate() const { return static_cast<double>(tie) / BOARDS; }
    };

    // Enumerates every distinct matchup on all cores; `progress` (when set) is told how many of
    // the matchups are done, from the calling thread only, now and then.
    static PreflopEquity build(const std::function<void(std::size_t, std::size_t)>& progress = {});
    // Reads a cache written by `save`; nothing when it is missing, truncated or inconsistent.
    static std::optional<PreflopEquity> load(const std::filesystem::path& path);
    // Writes with the atomic writer; false (the old file kept) on any failure.
    bool save(const std::filesystem::path& path) const;

    // Number of distinct matchups, and the holdings of one (first hand, second hand).
    static std::size_t matchup_count();
    static std::array<Card, 4> matchup(std::size_t index);

    // Outcome of holding `first` against `second`; nothing when the four cards are not distinct
    // valid cards.
    std::optional<Outcome> outcome(Card a, Card b, Card c, Card d) const;
    double equity(Card a, Card b, Card c, Card d) const;

    // Mean equity of class `hero` against class `villain` over all their non-overlapping
    // holding pairs, and the number of such pairs (AA against AA: 6; AKs against AKs: 12).
    double class_equity(int hero, int villain) const
    {
        return class_equity_[static_cast<std::size_t>(hero * hand_class::CLASS_COUNT + villain)];
    }
    int class_weight(int hero, int villain) const
    {
        return class_weight_[static_cast<std::size_t>(hero * hand_class::CLASS_COUNT + villain)];
    }

    const std::vector<Outcome>& outcomes() const { return outcomes_; }

private:
    explicit PreflopEquity(std::vector<Outcome> outcomes);
    void derive_class_tables();

    std::vector<Outcome> outcomes_; // per distinct matchup, for its first hand
    std::vector<double> class_equity_;
    std::vector<int> class_weight_;
};

} // namespace tallowick
