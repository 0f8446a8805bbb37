// `tallowick-cli hand FILE|-`: plays a scripted hand and prints its record.
//
// Input: {"stacks": [...], "sb": 5, "bb": 10, "button": -1, "deck": [52 cards as integers or
// texts], "seed": 7, "actions": [{"seat": 0, "action": "raise", "to": 30}, ...]}. Without a deck
// the table shuffles with `seed` (or from entropy when there is no seed).

#include <iostream>

#include "cli_io.h"
#include "commands.h"
#include "table/table.h"
#include "table/table_json.h"

namespace tallowick::cli {

namespace {

constexpr std::int64_t MAX_CHIPS = 1'000'000'000;

struct Script {
    std::vector<Chips> stacks;
    Chips sb = 5;
    Chips bb = 10;
    int button = -1;
    std::vector<Card> deck;
    std::int64_t seed = -1;
    Json actions = Json::array();
};

std::optional<Card> read_card(const Json& value)
{
    if (value.is_string())
        return parse_card(value.get<std::string>());
    if (const auto v = integer_value(value, 0, 51))
        return static_cast<Card>(*v);
    return std::nullopt;
}

std::optional<Script> read_script(const Json& in, std::string& error)
{
    Script script;
    if (!in.is_object()) {
        error = "输入必须是一个 JSON 对象";
        return std::nullopt;
    }
    if (!in.contains("stacks") || !in["stacks"].is_array() || in["stacks"].size() < 2
        || in["stacks"].size() > static_cast<std::size_t>(Table::MAX_SEATS)) {
        error = "stacks 必须是 2 到 6 个筹码数";
        return std::nullopt;
    }
    for (const Json& s : in["stacks"]) {
        const auto v = integer_value(s, 0, MAX_CHIPS);
        if (!v) {
            error = "stacks 中的筹码数必须是 0 到 1000000000 的整数";
            return std::nullopt;
        }
        script.stacks.push_back(*v);
    }
    if (in.contains("sb")) {
        const auto v = integer_value(in["sb"], 1, MAX_CHIPS);
        if (!v) {
            error = "sb 必须是正整数";
            return std::nullopt;
        }
        script.sb = *v;
    }
    if (in.contains("bb")) {
        const auto v = integer_value(in["bb"], 1, MAX_CHIPS);
        if (!v) {
            error = "bb 必须是正整数";
            return std::nullopt;
        }
        script.bb = *v;
    }
    if (script.bb < script.sb) {
        error = "bb 不能小于 sb";
        return std::nullopt;
    }
    if (in.contains("button")) {
        const auto v = integer_value(in["button"], -1, Table::MAX_SEATS);
        if (!v) {
            error = "button 必须是座位号，或 -1 表示自动";
            return std::nullopt;
        }
        script.button = static_cast<int>(*v);
    }
    if (in.contains("deck")) {
        if (!in["deck"].is_array()) {
            error = "deck 必须是 52 张牌的数组";
            return std::nullopt;
        }
        for (const Json& c : in["deck"]) {
            const auto card = read_card(c);
            if (!card) {
                error = "deck 中有无法识别的牌："
                    + c.dump(-1, ' ', false, Json::error_handler_t::replace);
                return std::nullopt;
            }
            script.deck.push_back(*card);
        }
        if (script.deck.empty()) {
            error = "牌堆必须包含 52 张不同的有效牌";
            return std::nullopt;
        }
    } else if (in.contains("seed")) {
        const auto v = integer_value(in["seed"], 0, INT64_MAX);
        if (!v) {
            error = "seed 必须是非负整数";
            return std::nullopt;
        }
        script.seed = *v;
    }
    if (in.contains("actions")) {
        if (!in["actions"].is_array()) {
            error = "actions 必须是数组";
            return std::nullopt;
        }
        script.actions = in["actions"];
    }
    return script;
}

int run(const std::string& path)
{
    std::string error;
    const auto text = read_input(path, error);
    if (!text) {
        print_error({ { "error", error } });
        return 2;
    }
    const auto document = parse_json(*text);
    if (!document) {
        print_error({ { "error", "输入不是有效的 JSON" } });
        return 2;
    }
    const auto script = read_script(*document, error);
    if (!script) {
        print_error({ { "error", error } });
        return 2;
    }

    Table table(script->stacks, script->sb, script->bb, script->seed);
    if (const std::string refused = table.start_hand(script->button, script->deck);
        !refused.empty()) {
        print_error({ { "error", refused } });
        return 2;
    }
    for (std::size_t i = 0; i < script->actions.size(); ++i) {
        const Json& step = script->actions[i];
        const auto seat = step.is_object() && step.contains("seat")
            ? integer_value(step["seat"], 0, Table::MAX_SEATS - 1)
            : std::nullopt;
        const bool named
            = step.is_object() && step.contains("action") && step["action"].is_string();
        if (!seat || !named) {
            print_error(
                { { "error", "操作必须包含座位号 seat 和操作名 action" }, { "action", i } });
            return 2;
        }
        Chips to = 0;
        if (step.contains("to")) {
            const auto v = integer_value(step["to"], 0, MAX_CHIPS * 10);
            if (!v) {
                print_error({ { "error", "加注总额 to 必须是非负整数" }, { "action", i } });
                return 2;
            }
            to = *v;
        }
        const std::string refused
            = table.act(static_cast<int>(*seat), step["action"].get<std::string>(), to);
        if (!refused.empty()) {
            print_error({ { "error", refused }, { "action", i } });
            return 2;
        }
    }

    Json out = table.record_state();
    if (table.phase() != Phase::Complete) {
        out["actor"] = table.actor();
        out["legal"] = table.legal_actions(table.actor());
    }
    std::cout << out.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    return 0;
}

} // namespace

void add_hand_command(CLI::App& app)
{
    auto* command = app.add_subcommand("hand", "按脚本打一手牌，输出牌局记录（JSON）");
    auto path = std::make_shared<std::string>();
    command->add_option("file", *path, "脚本文件，或 - 表示标准输入")->required();
    command->callback([path] {
        if (const int status = run(*path); status != 0)
            throw CLI::RuntimeError(status);
    });
}

} // namespace tallowick::cli
