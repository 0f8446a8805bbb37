#include "table/player_names.h"

#include <algorithm>

#include "base/utf8_util.h"

namespace tallowick {

namespace {

// Control characters, and the bidirectional controls (embeddings, overrides, isolates and the
// direction marks), which would turn a name around or carry its direction into the text beside
// it.
bool is_control(char32_t c)
{
    return c < 0x20 || c == 0x7f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069)
        || c == 0x200e || c == 0x200f || c == 0x061c;
}

// Characters trimmed from the ends of a name: Unicode white space (the ideographic space
// that Chinese input methods type included), plus the zero-width space and byte-order mark,
// which are invisible and would otherwise make a blank-looking name count as typed.
bool is_blank(char32_t c)
{
    switch (c) {
    case 0x20:
    case 0x85:
    case 0xa0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202f:
    case 0x205f:
    case 0x3000:
    case 0x200b:
    case 0xfeff:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200a;
    }
}

} // namespace

std::string PlayerNames::for_seat(int id)
{
    if (id == 0)
        return "你";
    const int slot = id <= 1 ? 0 : std::min(id, SLOTS) - 1;
    return std::string(DEFAULTS[static_cast<std::size_t>(slot)]);
}

std::string PlayerNames::clean(std::string_view text, int limit)
{
    std::u32string points = utf8_decode(text);
    std::erase_if(points, is_control);
    // Leading blanks go before the cut so that padding does not count against the limit, and
    // trailing ones after it, so that a cut that ends on a blank gives a name that cleans to
    // itself.
    std::u32string_view kept(points);
    const auto trim_front = [&] {
        while (!kept.empty() && is_blank(kept.front()))
            kept.remove_prefix(1);
    };
    trim_front();
    kept = kept.substr(0, static_cast<std::size_t>(std::max(limit, 0)));
    while (!kept.empty() && is_blank(kept.back()))
        kept.remove_suffix(1);
    return utf8_encode(kept);
}

std::string PlayerNames::clean(const Json& value, int limit)
{
    if (!value.is_string())
        return "";
    return clean(value.get_ref<const std::string&>(), limit);
}

std::vector<std::string> PlayerNames::normalize(const Json& raw)
{
    std::vector<std::string> out;
    out.reserve(SLOTS);
    for (std::size_t i = 0; i < static_cast<std::size_t>(SLOTS); ++i) {
        std::string name;
        if (raw.is_array() && raw.size() > i)
            name = clean(raw[i]);
        out.push_back(name.empty() ? std::string(DEFAULTS[i]) : std::move(name));
    }
    return out;
}

} // namespace tallowick
