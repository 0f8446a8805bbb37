#pragma once

#include <string>
#include <string_view>

#include "base/json_util.h"

namespace tallowick {

// The INI-style settings text: "[section]" lines, each followed by "key=value" lines whose
// values are written in JSON syntax (true/false, integers, texts in double quotes, arrays and
// dictionaries on one line). Blank lines and lines starting with ';' or '#' are comments.
struct SettingsFile {
    // {section: {key: value}}. Never fails: a line that is not a section, a key outside any
    // section and a value that is not valid JSON are skipped, so each such key reads as missing.
    // A later duplicate key replaces the earlier one.
    static Json parse(std::string_view text);
    // The text of {section: {key: value}}, sections and keys in the document's order.
    static std::string format(const Json& sections);
};

} // namespace tallowick
