#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "commands.h"
#include "cards/evaluator.h"
#include "cards/fast_rank.h"
#include "base/json_util.h"
#include "base/utf8_util.h"

namespace tallowick::cli {

namespace {

// A longer standard-input line is refused without being kept in memory.
constexpr std::size_t LINE_LIMIT = 4096;
// How much of an unrecognised card an error message repeats, in code points.
constexpr std::size_t SHOWN_LIMIT = 16;

// Cards may be separated by ASCII blanks and commas, the full-width comma, the enumeration
// comma and the ideographic space that Chinese input methods produce, and a stray byte-order
// mark is ignored. The length of the separator at `at`, or 0.
std::size_t separator_at(std::string_view text, std::size_t at)
{
    switch (text[at]) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\v':
    case '\f':
    case ',':
        return 1;
    default:
        break;
    }
    for (std::string_view wide : { "，", "、", "　", "\xEF\xBB\xBF" })
        if (text.substr(at, wide.size()) == wide)
            return wide.size();
    return 0;
}

std::vector<std::string_view> split_cards(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t start = std::string_view::npos;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t gap = separator_at(text, at); gap > 0) {
            if (start != std::string_view::npos)
                tokens.push_back(text.substr(start, at - start));
            start = std::string_view::npos;
            at += gap;
        } else {
            if (start == std::string_view::npos)
                start = at;
            ++at;
        }
    }
    if (start != std::string_view::npos)
        tokens.push_back(text.substr(start));
    return tokens;
}

// A token as an error message may repeat it: valid UTF-8 and short.
std::string shown(std::string_view token)
{
    std::string text = utf8_repair(token);
    if (utf8_length(text) > SHOWN_LIMIT)
        text = utf8_prefix(text, SHOWN_LIMIT) + "…";
    return text;
}

struct Answer {
    Json json;
    std::string error; // empty when `json` describes the hand
};

Answer answer(const std::vector<std::string_view>& tokens)
{
    std::vector<Card> cards;
    std::uint64_t seen = 0;
    for (std::string_view token : tokens) {
        const auto card = parse_card(token);
        if (!card)
            return { {}, "无法识别的牌：" + shown(token) };
        if ((seen >> *card & 1U) != 0)
            return { {}, "重复的牌：" + card_text(*card) };
        seen |= 1ULL << *card;
        cards.push_back(*card);
    }
    if (cards.size() < 5 || cards.size() > 7)
        return { {}, fmt::format("牌数不对：需要 5 到 7 张，这里有 {} 张", cards.size()) };

    const HandRank rank = evaluate(cards).value();
    Json json = Json::object();
    json["score"] = rank.score;
    json["category"] = rank.category;
    json["name"] = rank.name;
    json["kickers"] = rank.kickers;
    json["cards"] = Json::array();
    for (Card card : rank.cards)
        json["cards"].push_back(card_text(card));
    return { std::move(json), {} };
}

void print(const Json& json)
{
    // Every text in these documents is valid UTF-8 already; replacing is only a safety net.
    const std::string line = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

Json error_json(std::string_view message, int line = 0)
{
    Json json = Json::object();
    if (line > 0)
        json["line"] = line;
    json["error"] = message;
    return json;
}

// Reads one line into `line`, keeping at most LINE_LIMIT bytes; `too_long` tells whether more
// were dropped. False at the end of input.
bool read_line(std::FILE* in, std::string& line, bool& too_long)
{
    line.clear();
    too_long = false;
    int c = std::getc(in);
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = std::getc(in)) {
        if (line.size() < LINE_LIMIT)
            line.push_back(static_cast<char>(c));
        else
            too_long = true;
    }
    return true;
}

// Answers each non-blank line of standard input; false when any line was refused.
bool answer_lines()
{
    // Someone typing at a terminal wants each answer at once; a pipe is written in blocks.
    const bool interactive = isatty(STDIN_FILENO) != 0;
    bool all_good = true;
    std::string line;
    bool too_long = false;
    for (int number = 1; read_line(stdin, line, too_long); ++number) {
        if (too_long) {
            print(error_json(fmt::format("这一行太长（超过 {} 字节）", LINE_LIMIT), number));
            all_good = false;
        } else if (const auto tokens = split_cards(line); !tokens.empty()) {
            const Answer result = answer(tokens);
            if (result.error.empty()) {
                print(result.json);
            } else {
                print(error_json(result.error, number));
                all_good = false;
            }
        }
        if (interactive)
            std::fflush(stdout);
    }
    return all_good;
}

void print_census(int size, int threads)
{
    const fast_rank::Census census = fast_rank::census(size, threads);
    Json json = Json::object();
    json["size"] = size;
    json["hands"] = census.hands;
    json["categories"] = Json::array();
    for (int c = 0; c < 9; ++c) {
        Json entry = Json::object();
        entry["category"] = c;
        entry["name"] = evaluator::NAMES[c];
        entry["count"] = census.categories[c];
        json["categories"].push_back(std::move(entry));
    }
    json["distinct_scores"] = census.distinct_scores;
    print(json);
}

struct Options {
    std::vector<std::string> cards;
    int all = 0;
    int threads = 0;
};

} // namespace

void add_eval_command(CLI::App& app)
{
    auto options = std::make_shared<Options>();
    CLI::App* eval = app.add_subcommand("eval",
        "评估牌力：给出 5 到 7 张牌（如 As Kd Th 2c 9s），不给牌时从标准输入逐行读取，"
        "每手牌输出一行 JSON");
    eval->add_option(
        "cards", options->cards, "牌：点数 2-9、T 或 10、J、Q、K、A，花色 s h d c 或 ♠ ♥ ♦ ♣");
    CLI::Option* all
        = eval->add_option("--all", options->all,
                  "统计一副牌中所有 N 张牌组合的各牌型数量和不同分值的个数（N 为 5、6 或 7）")
              ->check(CLI::Range(5, 7));
    eval->add_option("--threads", options->threads, "统计所用的线程数（默认每个核心一个）")
        ->check(CLI::Range(1, 1024))
        ->needs(all);
    all->excludes(eval->get_option("cards"));

    eval->callback([options] {
        if (options->all != 0) {
            print_census(options->all, options->threads);
            return;
        }
        bool all_good = true;
        if (options->cards.empty()) {
            all_good = answer_lines();
        } else {
            // Arguments may also carry several cards each, as in "As,Kd".
            std::vector<std::string_view> tokens;
            for (const std::string& arg : options->cards)
                for (std::string_view token : split_cards(arg))
                    tokens.push_back(token);
            const Answer result = answer(tokens);
            print(result.error.empty() ? result.json : error_json(result.error));
            all_good = result.error.empty();
        }
        std::fflush(stdout);
        if (!all_good)
            throw CLI::RuntimeError(2);
    });
}

} // namespace tallowick::cli
