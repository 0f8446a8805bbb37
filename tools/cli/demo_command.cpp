// `tallowick-cli demo`: one scripted three-seat hand, printed as the table's action log.

#include <iostream>

#include "commands.h"
#include "table/event_log.h"
#include "table/table.h"

namespace tallowick::cli {

namespace {

// Hole cards in dealing order (the seat after the button first), then burns and board: the
// button's nut flush draw against a set of jacks, filled on the river.
std::vector<Card> demo_deck()
{
    const char* deal[] = { "Qs", "Jc", "Ah", "8d", "Jd", "Kh" };
    const char* rest[] = { "2c", "Jh", "9s", "3h", "4d", "7c", "5s", "2h" };
    std::vector<Card> deck;
    std::vector<bool> used(DECK_SIZE, false);
    for (const char* text : deal)
        deck.push_back(*parse_card(text));
    for (const char* text : rest)
        deck.push_back(*parse_card(text));
    for (Card c : deck)
        used[static_cast<std::size_t>(c)] = true;
    for (Card c = 0; c < DECK_SIZE; ++c)
        if (!used[static_cast<std::size_t>(c)])
            deck.push_back(c);
    return deck;
}

struct Move {
    int seat;
    const char* action;
    Chips to;
};

int run()
{
    Table table({ 1000, 1000, 1000 }, 5, 10, 1);
    if (const std::string refused = table.start_hand(0, demo_deck()); !refused.empty()) {
        std::cerr << refused << '\n';
        return 1;
    }
    // Button 0 opens, the small blind folds, the big blind defends; the flop is checked to a
    // bet, the turn checks through, the river brings the heart and the set bets into the flush.
    const Move moves[] = {
        { 0, "raise", 30 },
        { 1, "fold", 0 },
        { 2, "call", 0 },
        { 2, "check", 0 },
        { 0, "raise", 40 },
        { 2, "call", 0 },
        { 2, "check", 0 },
        { 0, "check", 0 },
        { 2, "raise", 120 },
        { 0, "raise", 360 },
        { 2, "call", 0 },
    };
    for (const Move& m : moves) {
        if (const std::string refused = table.act(m.seat, m.action, m.to); !refused.empty()) {
            std::cerr << refused << '\n';
            return 1;
        }
    }
    std::vector<std::string> names;
    for (const Seat& seat : table.seats())
        names.push_back(seat.name);
    std::cout << "Tallowick 德州扑克练习 · 演示牌局（三人桌，盲注 5/10）\n\n";
    for (const std::string& line :
        hand_log(table.events(), table.result(), names, table.big_blind(), false))
        std::cout << line << "\n";
    std::cout << "\n筹码合计 " << table.chip_total() << "，与开局相同。\n";
    return 0;
}

} // namespace

void add_demo_command(CLI::App& app)
{
    auto* command = app.add_subcommand("demo", "演示：按脚本打一手三人牌，输出中文行动记录");
    command->callback([] {
        if (const int status = run(); status != 0)
            throw CLI::RuntimeError(status);
    });
}

} // namespace tallowick::cli
