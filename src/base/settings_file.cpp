#include "base/settings_file.h"

namespace tallowick {

namespace {

std::string_view trim(std::string_view text)
{
    constexpr std::string_view SPACE = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

} // namespace

Json SettingsFile::parse(std::string_view text)
{
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (text.starts_with(BOM))
        text.remove_prefix(BOM.size());
    Json sections = Json::object();
    Json* section = nullptr;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            section = nullptr;
            if (line.back() == ']' && line.size() > 2) {
                const std::string name(trim(line.substr(1, line.size() - 2)));
                if (!sections.contains(name) || !sections[name].is_object())
                    sections[name] = Json::object();
                section = &sections[name];
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!section || equals == std::string_view::npos)
            continue;
        const std::string key(trim(line.substr(0, equals)));
        std::optional<Json> value = parse_json(trim(line.substr(equals + 1)));
        if (!key.empty() && value)
            (*section)[key] = std::move(*value);
    }
    return sections;
}

std::string SettingsFile::format(const Json& sections)
{
    std::string text;
    for (const auto& [name, keys] : sections.items()) {
        if (!text.empty())
            text += '\n';
        text += "[" + name + "]\n";
        if (!keys.is_object())
            continue;
        for (const auto& [key, value] : keys.items())
            text += key + "=" + value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    }
    return text;
}

} // namespace tallowick
