// One full six-seat hand with every seat checking or calling, from start_hand to settlement.

#include <benchmark/benchmark.h>

#include "table/table.h"

namespace {

using tallowick::Chips;
using tallowick::Table;

void table_check_call_hand(benchmark::State& state)
{
    Table table({ 1000, 1000, 1000, 1000, 1000, 1000 }, 5, 10, 42);
    std::int64_t hands = 0;
    for (auto _ : state) {
        if (table.start_hand().empty()) {
            while (table.phase() != tallowick::Phase::Complete) {
                const int seat = table.actor();
                const tallowick::Legal legal = table.legal_actions(seat);
                table.act(seat, legal.check ? "check" : "call");
            }
        }
        benchmark::DoNotOptimize(table.result());
        ++hands;
        // A fresh table now and then keeps every seat deep enough to be dealt in.
        for (const tallowick::Seat& seat : table.seats())
            if (seat.stack < 500) {
                table = Table({ 1000, 1000, 1000, 1000, 1000, 1000 }, 5, 10, hands);
                break;
            }
    }
    state.SetItemsProcessed(hands);
}
BENCHMARK(table_check_call_hand);

} // namespace

BENCHMARK_MAIN();
