#pragma once

#include <span>
#include <string>

#include "coach/analysis.h"
#include "table/table_types.h"

namespace tallowick {

// The coaching text of one decision. The coach panel shows the summary, context and focus; the
// review panel the summary and the details, whose five headings it finds and emphasises.
struct Explanation {
    std::string summary;
    std::string context;
    std::string focus;
    std::string status;
    std::string details;

    bool operator==(const Explanation&) const = default;
};

void to_json(Json& out, const Explanation& explanation);

// Turns an analysis into plain-language coaching. Every sentence is picked by fixed rules from
// the analysis and the decision's view, so the same decision always reads the same.
struct Teaching {
    // The five headings of `details`, in order, and its closing line.
    static constexpr std::string_view SITUATION = "这手牌的处境";
    static constexpr std::string_view WATCH = "需要注意什么";
    static constexpr std::string_view ALTERNATIVES = "换一种打法会怎样";
    static constexpr std::string_view LESSON = "本手练习重点";
    static constexpr std::string_view NEXT = "下一步怎么观察";
    static constexpr std::string_view CLOSING
        = "离线近似建议；按当时的信息判断，不以最终输赢评价操作。";

    // Card texts joined by single spaces.
    static std::string cards_text(std::span<const Card> cards);
    // `view` is the table view of the decision (seat 0 to act), `bb` shows money in big blinds.
    static Explanation explain(const View& view, const Analysis& analysis, bool bb);
};

} // namespace tallowick
