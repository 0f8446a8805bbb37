#include "base/fast_json.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include <sys/mman.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_reduce.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>
#include <unistd.h>

namespace tallowick {

namespace {

// Texts from this size on have the parser's memory made ready on other threads while it parses.
// Below it the parse is too short for that to pay: the stored hands' summaries of fifty thousand
// hands (9 MB) read no faster, the 22 MB profile in two thirds of the time.
constexpr std::size_t PREPARE_FROM = std::size_t(16) << 20;

// How much of each of the parser's buffers a text will use, from counts of the bytes that
// delimit its values. Every scalar but a string follows a comma, a colon or an opening bracket,
// so the structural characters are at most the brackets and twice the commas and colons, and
// the parsed entries fewer still. Delimiters and escaped quotes inside strings move these bounds
// a little; that changes only how much memory is made ready, never what the parse gives.
struct ParseSizes {
    std::size_t structurals = 0; // 32-bit positions
    std::size_t entries = 0; // 64-bit tape words
    std::size_t string_bytes = 0;
};

ParseSizes parse_sizes(std::string_view text)
{
    // One table read per byte adds to three counters packed in a word, 21 bits each; they are
    // unpacked every 2^20 bytes, before a counter could overflow.
    constexpr int FIELD = 21;
    static constexpr std::array<std::uint64_t, 256> ADD = [] {
        std::array<std::uint64_t, 256> add {};
        add['"'] = 1;
        for (const unsigned char c : { '[', ']', '{', '}' })
            add[c] = std::uint64_t(1) << FIELD;
        add[','] = add[':'] = std::uint64_t(1) << (2 * FIELD);
        return add;
    }();
    struct Counts {
        std::size_t quotes = 0;
        std::size_t brackets = 0;
        std::size_t separators = 0;
    };
    constexpr std::size_t BLOCK = std::size_t(1) << 20;
    const Counts counts = tbb::parallel_reduce(
        tbb::blocked_range<std::size_t>(0, text.size(), BLOCK), Counts {},
        [&](const tbb::blocked_range<std::size_t>& range, Counts sum) {
            for (std::size_t at = range.begin(); at < range.end(); at += BLOCK) {
                const std::size_t end = std::min(range.end(), at + BLOCK);
                std::uint64_t packed = 0;
                for (std::size_t i = at; i != end; ++i)
                    packed += ADD[static_cast<unsigned char>(text[i])];
                constexpr std::uint64_t MASK = (std::uint64_t(1) << FIELD) - 1;
                sum.quotes += packed & MASK;
                sum.brackets += packed >> FIELD & MASK;
                sum.separators += packed >> (2 * FIELD);
            }
            return sum;
        },
        [](Counts a, const Counts& b) {
            a.quotes += b.quotes;
            a.brackets += b.brackets;
            a.separators += b.separators;
            return a;
        });
    const std::size_t strings = counts.quotes / 2;
    ParseSizes sizes;
    sizes.structurals = counts.brackets + 2 * counts.separators + 1;
    // Containers take two words, strings and literals one, numbers two; the root two more.
    sizes.entries
        = counts.brackets + 2 * counts.separators + 4 - std::min(strings, counts.separators);
    // Each string's bytes with its length before it and a zero after.
    sizes.string_bytes = text.size()
        - std::min(text.size(), counts.quotes + counts.brackets + counts.separators) + 5 * strings;
    return sizes;
}

// Asks for the pages of `bytes` from `start` to be mapped for writing, a few at a time on
// several threads. A kernel without the request leaves them to be mapped as they are first
// written.
void prepare_pages(const void* start, std::size_t bytes)
{
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    constexpr std::uintptr_t CHUNK = std::uintptr_t(1) << 21;
    const auto begin = (reinterpret_cast<std::uintptr_t>(start) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(page - 1);
    if (end <= begin)
        return;
    tbb::parallel_for(std::uintptr_t(0), (end - begin + CHUNK - 1) / CHUNK, [=](std::uintptr_t i) {
        const std::uintptr_t at = begin + i * CHUNK;
#ifdef MADV_POPULATE_WRITE
        ::madvise(reinterpret_cast<void*>(at), std::min(CHUNK, end - at), MADV_POPULATE_WRITE);
#endif
    });
}

} // namespace

simdjson::error_code parse_with(simdjson::dom::parser& parser, std::string_view text, bool padded,
    std::size_t max_depth, simdjson::dom::element& root)
{
    std::optional<simdjson::padded_string> copy;
    if (!padded) {
        copy.emplace(text.data(), text.size());
        text = std::string_view(copy->data(), copy->size());
    }
    if (const simdjson::error_code allocated = parser.allocate(text.size(), max_depth))
        return allocated;
    // The parser's buffers are sized for the worst text of their length and are new memory on
    // every parse, so a large text would stop the parse at each new page it writes (a third of
    // its time on a large profile). Other threads map the pages it will probably use while it
    // runs; mapping one it has already written changes nothing.
    tbb::task_group preparing;
    if (text.size() >= PREPARE_FROM && tbb::this_task_arena::max_concurrency() > 1
        && parser.doc.allocate(text.size()) == simdjson::SUCCESS) {
        const void* structurals = parser.implementation->structural_indexes.get();
        const void* tape = parser.doc.tape.get();
        const void* strings = parser.doc.string_buf.get();
        preparing.run([text, structurals, tape, strings] {
            const ParseSizes sizes = parse_sizes(text);
            const std::size_t most = text.size();
            tbb::parallel_invoke(
                [&] {
                    prepare_pages(
                        structurals, std::min(sizes.structurals, most) * sizeof(std::uint32_t));
                },
                [&] { prepare_pages(tape, std::min(sizes.entries, most) * sizeof(std::uint64_t)); },
                [&] { prepare_pages(strings, std::min(sizes.string_bytes, most)); });
        });
    }
    const simdjson::error_code parsed = parser.parse(text.data(), text.size(), false).get(root);
    // Pages not yet mapped by now are of no more use.
    preparing.cancel();
    preparing.wait();
    return parsed;
}

} // namespace tallowick
