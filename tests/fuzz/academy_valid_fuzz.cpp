// Arbitrary bytes as the academy's answer record: parsing and validating must never crash or
// hang, and progress and the review list must work on any profile, valid record or not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/json_util.h"
#include "training/academy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tallowick;
    const std::optional<Json> document
        = parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document)
        return 0;
    const bool valid = Academy::valid(*document);
    Json profile { { "academy", *document }, { "attempts", Json::array() } };
    Academy::progress(profile, "2026-03-01");
    Academy::missed(profile);
    if (valid) {
        // Answering on a valid record keeps it valid.
        Academy::answer(
            profile, [] { return true; }, 0, 0, 1, false,
            [] { return std::string("2026-03-01T10:00:00"); });
        if (!Academy::valid(profile["academy"]))
            __builtin_trap();
    }
    return 0;
}
