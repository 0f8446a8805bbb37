#include "strategy/table_file.h"

#include <algorithm>
#include <cmath>

namespace tallowick {

std::optional<TableFileHeader> read_table_file_header(const Json& document)
{
    if (!document.is_object())
        return std::nullopt;
    TableFileHeader out;
    if (document.contains("version"))
        out.version = strategy_text::scalar_text(document["version"]);
    if (document.contains("tables") && document["tables"].is_object())
        out.tables = &document["tables"];
    if (!document.contains("positions") || !document["positions"].is_object())
        return out;
    const Json& positions = document["positions"];
    for (int n = 2; n <= 6; ++n) {
        const std::string key = std::to_string(n);
        if (!positions.contains(key))
            continue;
        const Json& names = positions[key];
        if (!names.is_array() || names.size() != static_cast<std::size_t>(n)
            || !std::all_of(
                names.begin(), names.end(), [](const Json& v) { return v.is_string(); }))
            continue;
        std::vector<std::string>& list = out.positions[n];
        for (const Json& name : names)
            list.push_back(name.get<std::string>());
    }
    return out;
}

const std::vector<std::string>& position_names(int players)
{
    static const std::vector<std::vector<std::string>> names = {
        { "BTN/SB", "BB" },
        { "BTN", "SB", "BB" },
        { "CO", "BTN", "SB", "BB" },
        { "UTG", "CO", "BTN", "SB", "BB" },
        { "UTG", "HJ", "CO", "BTN", "SB", "BB" },
    };
    return names.at(static_cast<std::size_t>(players - 2));
}

std::optional<double> real_value(const Json& value, double low, double high)
{
    if (!value.is_number())
        return std::nullopt;
    const double d = value.get<double>();
    if (!std::isfinite(d) || d < low || d > high)
        return std::nullopt;
    return d;
}

} // namespace tallowick
