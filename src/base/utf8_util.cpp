#include "base/utf8_util.h"

#include <iterator>

#include <utf8.h>

namespace tallowick {

std::string utf8_repair(std::string_view text)
{
    std::string out;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

std::u32string utf8_decode(std::string_view text)
{
    const std::string valid = utf8_repair(text);
    std::u32string out;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

std::string utf8_encode(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        utf8::append(c, std::back_inserter(out));
    }
    return out;
}

std::size_t utf8_length(std::string_view text)
{
    return utf8_decode(text).size();
}

std::string utf8_prefix(std::string_view text, std::size_t count)
{
    std::u32string points = utf8_decode(text);
    if (points.size() > count)
        points.resize(count);
    return utf8_encode(points);
}

} // namespace tallowick
