#include "records/history.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <dirent.h>
#include <sys/stat.h>

#include <fmt/core.h>
#include <openssl/evp.h>

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "table/table_json.h"

namespace tallowick {

namespace {

constexpr std::string_view UNVERIFIED_ID = "待校验";
constexpr std::string_view CANNOT_READ = "无法读取牌局文件";
constexpr std::string_view TOO_LARGE = History::TOO_LARGE_TEXT;
constexpr std::string_view DAMAGED = "记录格式损坏";

// A number becomes an integer (reals are cut toward zero, as the live table only ever wrote
// integers); anything else becomes its text, so the identity stays defined for any input.
Json identity_value(const Json& value)
{
    if (value.is_number_integer())
        return value;
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && std::fabs(d) < 9.0e18)
            return static_cast<std::int64_t>(std::trunc(d));
    }
    if (value.is_string())
        return value;
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json identity_field(const Json& record, const char* key, int fallback)
{
    return record.contains(key) ? identity_value(record[key]) : Json(fallback);
}

Json identity_list(const Json& list)
{
    Json out = Json::array();
    for (const Json& item : list)
        out.push_back(identity_value(item));
    return out;
}

std::string sha256_hex(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
        hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

bool bare_json_name(std::string_view name)
{
    constexpr std::string_view SUFFIX = ".json";
    return name.size() >= SUFFIX.size() && name.ends_with(SUFFIX)
        && name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The numbers a history file name is made of: "<seconds>-<micros>-<hand>.json".
struct NameFields {
    std::int64_t seconds = 0;
    std::int64_t micros = 0;
    std::int64_t hand = 0;

    auto operator<=>(const NameFields&) const = default;
};

// Up to 18 decimal digits, so the value always fits.
std::optional<std::int64_t> decimal(std::string_view text)
{
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<NameFields> name_fields(std::string_view name)
{
    constexpr std::string_view SUFFIX = ".json";
    if (!name.ends_with(SUFFIX))
        return std::nullopt;
    name.remove_suffix(SUFFIX.size());
    const std::size_t first = name.find('-');
    const std::size_t second = first == std::string_view::npos ? first : name.find('-', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto seconds = decimal(name.substr(0, first));
    const auto micros = decimal(name.substr(first + 1, second - first - 1));
    const auto hand = decimal(name.substr(second + 1));
    if (!seconds || !micros || !hand)
        return std::nullopt;
    return NameFields { *seconds, *micros, *hand };
}

} // namespace

namespace {

// A name with its parsed fields, so a sort parses each name once.
struct KeyedName {
    std::optional<NameFields> fields;
    std::string_view name;

    explicit KeyedName(std::string_view text)
        : fields(name_fields(text))
        , name(text)
    {
    }
};

bool keyed_newer(const KeyedName& a, const KeyedName& b)
{
    if (a.fields.has_value() != b.fields.has_value())
        return a.fields.has_value();
    if (a.fields && *a.fields != *b.fields)
        return *a.fields > *b.fields;
    return a.name > b.name;
}

} // namespace

bool History::newer(std::string_view first, std::string_view second)
{
    return keyed_newer(KeyedName(first), KeyedName(second));
}

bool History::newest_first(std::span<const std::string_view> names)
{
    if (names.empty())
        return true;
    KeyedName previous(names[0]);
    for (std::size_t i = 1; i < names.size(); ++i) {
        KeyedName next(names[i]);
        if (keyed_newer(next, previous))
            return false;
        previous = next;
    }
    return true;
}

void to_json(Json& out, const Frame& frame)
{
    out = Json::object();
    if (frame.decision)
        out["event"] = Json { { "kind", "decision" }, { "seat", frame.decision_seat } };
    else
        out["event"] = frame.event;
    out["view"] = frame.view;
    out["decision"] = frame.decision;
}

std::string History::hand_id(const Json& record)
{
    if (!record.is_object() || !record.contains("starting_stacks")
        || !record["starting_stacks"].is_array() || !record.contains("deck")
        || !record["deck"].is_array())
        return std::string(UNVERIFIED_ID);
    const Json identity
        = Json::array({ identity_field(record, "hand", 0), identity_field(record, "button", 0),
            identity_field(record, "small_blind", 5), identity_field(record, "big_blind", 10),
            identity_list(record["starting_stacks"]), identity_list(record["deck"]) });
    std::string digest
        = sha256_hex(identity.dump(-1, ' ', false, Json::error_handler_t::replace)).substr(0, 16);
    std::transform(digest.begin(), digest.end(), digest.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return "TW-" + digest;
}

std::error_code History::save(
    const Json& record, std::string_view filename, const std::filesystem::path& directory)
{
    if (!bare_json_name(filename))
        return std::make_error_code(std::errc::invalid_argument);
    // Nothing is written that read_record would refuse as too large.
    const std::string text = record.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > MAX_BYTES)
        return std::make_error_code(std::errc::file_too_large);
    if (const std::error_code error = create_directories_durably(directory))
        return error;
    const std::filesystem::path target = directory / filename;
    const std::error_code error = write_new_file_atomically(target, text);
    if (error != std::errc::file_exists)
        return error;
    // Storing a hand again (a retry after an unconfirmed write) finds it there; only another
    // outcome under the same name is refused.
    const LoadedRecord stored = read_record(target);
    return stored.ok() && same_outcome(stored.record, record) ? std::error_code() : error;
}

bool History::same_outcome(const Json& first, const Json& second)
{
    const auto played = [](const Json& record) {
        const auto field
            = [&](const char* key) { return record.contains(key) ? record[key] : Json(); };
        return parse_json(Json::array({ field("events"), field("result") })
                              .dump(-1, ' ', false, Json::error_handler_t::replace));
    };
    return hand_id(first) == hand_id(second) && played(first) == played(second);
}

std::vector<std::string> History::files(
    const std::filesystem::path& directory, std::error_code& error)
{
    std::vector<std::string> names;
    error.clear();
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr) {
        if (errno != ENOENT)
            error = std::error_code(errno, std::generic_category());
        return {};
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            if (errno != 0)
                error = std::error_code(errno, std::generic_category());
            break;
        }
        const std::string_view name = entry->d_name;
        if (!name.ends_with(".json") || name.starts_with('.'))
            continue;
        // A link is followed; an entry that cannot be examined is skipped, it must not end the
        // listing.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info { };
            regular
                = ::fstatat(::dirfd(folder), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (regular)
            names.emplace_back(name);
    }
    ::closedir(folder);
    if (error)
        return {};
    std::vector<KeyedName> keyed(names.begin(), names.end());
    std::sort(keyed.begin(), keyed.end(), keyed_newer);
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (const KeyedName& item : keyed)
        sorted.emplace_back(item.name);
    return sorted;
}

std::vector<std::string> History::files(const std::filesystem::path& directory)
{
    std::error_code ignored;
    return files(directory, ignored);
}

LoadedRecord History::read_record(const std::filesystem::path& path)
{
    const FileText file = read_file_text(path, MAX_BYTES);
    if (file.failure == ReadFailure::TooLarge)
        return { {}, std::string(TOO_LARGE) };
    if (!file.ok())
        return { {}, std::string(CANNOT_READ) };
    std::optional<Json> document = parse_json(file.text);
    if (!document || !document->is_object())
        return { {}, std::string(DAMAGED) };
    return { std::move(*document), {} };
}

bool History::_integer(const Json& value, std::int64_t low, std::int64_t high)
{
    return is_integer(value, low, high);
}

std::string History::session_id(std::int64_t unix_seconds, std::int64_t program_micros)
{
    return fmt::format("{}-{}", unix_seconds, program_micros);
}

std::string History::file_name(std::string_view session_id, int hand)
{
    return fmt::format("{}-{:04d}.json", session_id, hand);
}

} // namespace tallowick
