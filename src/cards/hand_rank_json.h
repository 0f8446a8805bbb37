#pragma once

#include <optional>

#include "base/json_util.h"
#include "cards/evaluator.h"

namespace tallowick {

// A described hand as stored in hand records: score, category, name, kickers and the five cards.
void to_json(Json& out, const HandRank& rank);
// Reads a stored description; nothing when a field is missing or malformed.
std::optional<HandRank> hand_rank_from_json(const Json& in);

} // namespace tallowick
