#include <cstddef>
#include <cstdint>
#include <string_view>

#include "strategy/preflop_chart.h"
#include "table/table.h"

// Parses arbitrary text as a preflop chart and, when it loads, looks up opening, facing and
// re-raised spots: nothing may crash, whatever the file holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tallowick;
    const auto tables
        = ChartTables::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!tables)
        return 0;
    static const auto views = [] {
        std::vector<View> out;
        for (int n = 2; n <= 6; ++n) {
            Table t(std::vector<Chips>(static_cast<std::size_t>(n), 1000), 5, 10, 1);
            t.start_hand(0);
            out.push_back(t.view_for(t.actor()));
            t.act(t.actor(), "raise", 25);
            out.push_back(t.view_for(t.actor()));
            t.act(t.actor(), "raise", 80);
            out.push_back(t.view_for(t.actor()));
            t.act(t.actor(), "all_in");
            out.push_back(t.view_for(t.actor()));
        }
        return out;
    }();
    const std::vector<Card> hole = { 12, 25 };
    for (const View& view : views) {
        tables->strategy(view, view.actor, hole);
        if (auto match = tables->node_for(view, view.actor))
            Chart::frequency(*match->node, Action::Raise, hole);
    }
    return 0;
}
