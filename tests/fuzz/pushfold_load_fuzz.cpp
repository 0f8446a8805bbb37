#include <cstddef>
#include <cstdint>
#include <string_view>

#include "strategy/pushfold.h"
#include "table/table.h"

// Parses arbitrary text as a push/fold file and, when it loads, asks it about a few live
// spots: nothing may crash, whatever the file holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tallowick;
    const auto tables
        = PushfoldTables::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!tables)
        return 0;
    static const auto views = [] {
        std::vector<View> out;
        for (int n = 2; n <= 6; ++n) {
            Table t(std::vector<Chips>(static_cast<std::size_t>(n), 100), 5, 10, 1);
            t.start_hand(0);
            out.push_back(t.view_for(t.actor()));
            t.act(t.actor(), "all_in");
            out.push_back(t.view_for(t.actor()));
        }
        return out;
    }();
    const std::vector<Card> hole = { 12, 25 };
    for (const View& view : views) {
        tables->lookup(view, view.actor, hole);
        tables->strategy(view, view.actor, hole);
    }
    return 0;
}
