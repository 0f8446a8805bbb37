#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <simdjson.h>

namespace tallowick {

// Whether simdjson may read a block past the text's end: its spare capacity covers the padding.
inline bool has_padding(const std::string& text)
{
    return text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
}

// Parses `text` with `parser` into `root`, as `parser.parse` does after allocating for
// `max_depth`. A text that is not `padded` (simdjson's padding readable past its end) is copied
// first. The parser's buffers are new memory on every parse; for a large text the pages it will
// probably write are mapped on other threads while it runs, so it does not stop at each of them.
simdjson::error_code parse_with(simdjson::dom::parser& parser, std::string_view text, bool padded,
    std::size_t max_depth, simdjson::dom::element& root);

} // namespace tallowick
