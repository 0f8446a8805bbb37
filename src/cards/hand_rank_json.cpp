#include "cards/hand_rank_json.h"

namespace tallowick {

void to_json(Json& out, const HandRank& rank)
{
    out = Json::object();
    out["score"] = rank.score;
    out["category"] = rank.category;
    out["name"] = rank.name;
    out["kickers"] = rank.kickers;
    out["cards"] = rank.cards;
}

std::optional<HandRank> hand_rank_from_json(const Json& in)
{
    if (!in.is_object())
        return std::nullopt;
    HandRank rank;
    const auto score
        = in.contains("score") ? integer_value(in["score"], 0, 9 * 759375) : std::nullopt;
    const auto category
        = in.contains("category") ? integer_value(in["category"], 0, 8) : std::nullopt;
    if (!score || !category || !in.contains("name") || !in["name"].is_string()
        || !in.contains("kickers") || !in["kickers"].is_array() || !in.contains("cards")
        || !in["cards"].is_array())
        return std::nullopt;
    rank.score = static_cast<int>(*score);
    rank.category = static_cast<int>(*category);
    rank.name = in["name"].get<std::string>();
    for (const Json& k : in["kickers"]) {
        const auto v = integer_value(k, 0, 14);
        if (!v)
            return std::nullopt;
        rank.kickers.push_back(static_cast<int>(*v));
    }
    for (const Json& c : in["cards"]) {
        const auto v = integer_value(c, 0, 51);
        if (!v)
            return std::nullopt;
        rank.cards.push_back(static_cast<int>(*v));
    }
    return rank;
}

} // namespace tallowick
