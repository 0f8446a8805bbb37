#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_util.h"
#include "cards/hand_class.h"
#include "strategy/strategy_text.h"
#include "strategy/table_file.h"
#include "table/public_actions.h"
#include "table/table_types.h"

namespace tallowick {

// A push/fold table row that fits a live preflop decision.
struct PushfoldSpot {
    bool facing = false; // facing one all-in (call or fold) rather than first in (push or fold)
    double frequency = 0.0; // how often to take the aggressive action
    double margin_bb = 0.0; // EV of the aggressive action over folding, big blinds
    double depth_bb = 0.0; // effective depth, unrounded
    int chart_bb = 0; // table depth used
    int players = 0;
    std::string position;
    std::string shover; // position of the all-in seat, empty when not facing
    bool exact = false; // heads-up tables are exact; larger ones assume at most one caller
    double exploitability_bb = 0.0;
    std::string version;
};

void to_json(Json& out, const PushfoldSpot& spot);

// One loaded push/fold file. Tables that are incomplete or malformed are left out, so looking
// them up finds nothing, exactly as for a table the file does not have.
class PushfoldTables {
public:
    static constexpr std::string_view SYMBOLS = "0123456789a";

    // Nothing when the text is not a JSON object.
    static std::optional<PushfoldTables> parse(std::string_view text);
    static std::optional<PushfoldTables> from_json(Json document);

    const Json& document() const { return document_; }
    bool has_table(int players, int depth) const { return tables_.count({ players, depth }) != 0; }
    std::size_t table_count() const { return tables_.size(); }

    // `actions` replaces the list computed from the view's events when the caller has one.
    std::optional<PushfoldSpot> lookup(const View& view, int seat_id, std::span<const Card> hole,
        const std::vector<PublicAction>* actions = nullptr) const;
    // A strategy dictionary of kind "pushfold", or an empty object when no table applies or the
    // seat may not take the table's aggressive action.
    Json strategy(const View& view, int seat_id, std::span<const Card> hole,
        const std::vector<PublicAction>* actions = nullptr) const;

private:
    using Row = std::array<std::uint8_t, hand_class::CLASS_COUNT>;
    using Margins = std::array<std::int32_t, hand_class::CLASS_COUNT>;
    struct Table {
        double exploitability = 0.0;
        std::vector<Row> push;
        std::vector<Margins> push_margin;
        std::vector<std::vector<Row>> call;
        std::vector<std::vector<Margins>> call_margin;
    };

    Json document_;
    std::string version_;
    std::map<int, std::vector<std::string>> positions_;
    std::map<std::pair<int, int>, Table> tables_;
};

// The push/fold table shipped with the program, read on first use from the program's data
// folder (see base/data_location.h) or the folder set here, and kept for the life of the process.
// While the file is missing or unreadable every call tries again and every lookup finds nothing.
// Safe to call from several threads.
class Pushfold : public ShippedTables<PushfoldTables, Pushfold> {
public:
    static constexpr std::string_view FILE_NAME = "pushfold.json";

    // Hand-class index 0..168 of two hole cards; -1 for anything else.
    static int class_index(std::span<const Card> hole);
    // Preflop acting order of `seat_id` among the seats `dealt` (ascending ids): 0 acts first,
    // n - 1 is the big blind. -1 when the seat or the button is not among them.
    static int order(const View& view, int seat_id, std::span<const int> dealt);
    // Ids of the seats dealt into the hand, ascending.
    static std::vector<int> dealt_seats(const View& view);

    static std::optional<PushfoldSpot> lookup(const View& view, int seat_id,
        std::span<const Card> hole, const std::vector<PublicAction>* actions = nullptr);
    static Json strategy(const View& view, int seat_id, std::span<const Card> hole,
        const std::vector<PublicAction>* actions = nullptr);
};

} // namespace tallowick
