#include "poker/fast_rank.h"

namespace tallowick::fast_rank {

int score(const Card* cards, int count)
{
    return evaluate(std::span<const Card>(cards, static_cast<std::size_t>(count)))->score;
}

} // namespace tallowick::fast_rank
