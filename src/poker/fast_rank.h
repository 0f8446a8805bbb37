#pragma once

#include <cstdint>
#include <span>

#include "poker/evaluator.h"

namespace tallowick::fast_rank {

// Score of the best five-card hand among five to seven valid, distinct cards; equal to
// `evaluate(cards)->score` for every such input. No validation: the hot path of sampling and
// solving calls this.
int score(const Card* cards, int count);
inline int score(std::span<const Card> cards)
{
    return score(cards.data(), static_cast<int>(cards.size()));
}

} // namespace tallowick::fast_rank
