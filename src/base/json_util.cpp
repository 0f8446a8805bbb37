#include "base/json_util.h"

#include "base/fast_json.h"

#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <simdjson.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

namespace tallowick {

std::optional<std::int64_t> integer_value(const Json& value, std::int64_t low, std::int64_t high)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (high < 0 || u > static_cast<std::uint64_t>(high))
                return std::nullopt;
            const auto v = static_cast<std::int64_t>(u);
            return v < low ? std::nullopt : std::optional(v);
        }
        const auto v = value.get<std::int64_t>();
        if (v < low || v > high)
            return std::nullopt;
        return v;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || d != std::floor(d))
            return std::nullopt;
        // Compare as reals first: converting an out-of-range real to an integer is undefined.
        // The largest bound, 2^63 - 1, rounds up to 2^63 as a real, which no integer reaches.
        constexpr double TWO_TO_63 = 9223372036854775808.0;
        if (d >= TWO_TO_63 || d < static_cast<double>(low) || d > static_cast<double>(high))
            return std::nullopt;
        const auto v = static_cast<std::int64_t>(d);
        if (v < low || v > high)
            return std::nullopt;
        return v;
    }
    return std::nullopt;
}

bool is_integer(const Json& value, std::int64_t low, std::int64_t high)
{
    return integer_value(value, low, high).has_value();
}

const Json& member(const Json& object, std::string_view key)
{
    static const Json NONE;
    if (!object.is_object())
        return NONE;
    const auto it = object.find(key);
    return it == object.end() ? NONE : *it;
}

std::string member_text(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

bool member_flag(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    return value.is_boolean() && value.get<bool>();
}

std::optional<std::int64_t> member_integer(
    const Json& object, std::string_view key, std::int64_t low, std::int64_t high)
{
    return integer_value(member(object, key), low, high);
}

std::optional<bool> member_bool(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    if (!value.is_boolean())
        return std::nullopt;
    return value.get<bool>();
}

namespace {

// Empties `value`'s containers, children first, so that what is left to free is values and
// empty containers, which the library frees without its list.
void empty_containers(Json& value, int depth)
{
    if (depth <= 0)
        return;
    if (value.is_array()) {
        auto& array = value.get_ref<Json::array_t&>();
        for (Json& element : array)
            empty_containers(element, depth - 1);
        array.clear();
    } else if (value.is_object()) {
        auto& object = value.get_ref<Json::object_t&>();
        for (auto& [key, element] : object)
            empty_containers(element, depth - 1);
        object.clear();
    }
}

} // namespace

void release(Json& document, int max_depth)
{
    empty_containers(document, max_depth);
    document = nullptr;
}

namespace {

// Deepest container nesting of a JSON text, found by one scan that skips strings. Syntax is
// left to the parser; this only has to bound the depth before a tree is built.
bool within_depth(std::string_view text, int max_depth)
{
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Whether the text may hold an integer written as minus zero, which nlohmann keeps as signed
// and simdjson cannot tell from zero: a "-0" where a number can start, not followed by a
// fraction or an exponent. A match inside a string only sends the text the slower way.
bool may_hold_negative_zero(std::string_view text)
{
    for (std::size_t at = text.find("-0"); at != std::string_view::npos;
         at = text.find("-0", at + 1)) {
        const char before = at > 0 ? text[at - 1] : ' ';
        const char after = at + 2 < text.size() ? text[at + 2] : ' ';
        if (std::string_view(":,[ \t\n\r").find(before) != std::string_view::npos
            && std::string_view(".eE").find(after) == std::string_view::npos)
            return true;
    }
    return false;
}

// nlohmann's parser keeps a repeated key at its first place with the last value; objects are
// filled directly, so repeats are looked up here: by a scan while the object is small, by a
// table once it has grown.
class ObjectFiller {
public:
    explicit ObjectFiller(Json::object_t::Container& items, std::size_t size)
        : items_(items)
    {
        items_.reserve(size);
    }

    Json& slot(std::string_view key)
    {
        if (items_.size() < SCAN_LIMIT) {
            for (auto& [name, value] : items_)
                if (name == key)
                    return value;
        } else {
            if (index_.empty())
                for (std::size_t i = 0; i < items_.size(); ++i)
                    index_.emplace(items_[i].first, i);
            if (const auto it = index_.find(key); it != index_.end())
                return items_[it->second].second;
        }
        items_.emplace_back(std::string(key), Json());
        if (!index_.empty())
            index_.emplace(items_.back().first, items_.size() - 1);
        return items_.back().second;
    }

private:
    static constexpr std::size_t SCAN_LIMIT = 16;
    Json::object_t::Container& items_;
    // Views of the keys stored in `items_`, which never reallocates once reserved.
    std::unordered_map<std::string_view, std::size_t> index_;
};

// Containers with at least this many children have them built on several threads (the
// profile's attempts, marks and decisions); smaller ones are not worth a task.
constexpr std::size_t PARALLEL_CHILDREN = 2048;
constexpr std::size_t CHILDREN_PER_TASK = 256;

Json to_json(simdjson::dom::element element, int depth, std::atomic<bool>& too_deep);

// The documents of `elements`, built side by side; the order is kept.
std::vector<Json> to_json_each(
    const std::vector<simdjson::dom::element>& elements, int depth, std::atomic<bool>& too_deep)
{
    std::vector<Json> out(elements.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, elements.size(), CHILDREN_PER_TASK),
        [&](const tbb::blocked_range<std::size_t>& range) {
            for (std::size_t i = range.begin(); i != range.end(); ++i)
                out[i] = to_json(elements[i], depth, too_deep);
        });
    return out;
}

// The document of a parsed element; containers nested deeper than `depth` set `too_deep`, which
// is what the depth scan would have refused.
Json to_json(simdjson::dom::element element, int depth, std::atomic<bool>& too_deep)
{
    using Type = simdjson::dom::element_type;
    const Type type = element.type();
    if ((type == Type::ARRAY || type == Type::OBJECT)
        && (depth <= 0 || too_deep.load(std::memory_order_relaxed))) {
        too_deep.store(true, std::memory_order_relaxed);
        return Json();
    }
    switch (type) {
    case Type::ARRAY: {
        const simdjson::dom::array array = element.get_array().value_unsafe();
        Json out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        const std::size_t size = array.size();
        if (size >= PARALLEL_CHILDREN) {
            std::vector<simdjson::dom::element> children;
            children.reserve(size);
            for (const simdjson::dom::element item : array)
                children.push_back(item);
            items = to_json_each(children, depth - 1, too_deep);
            return out;
        }
        items.reserve(size);
        for (const simdjson::dom::element item : array)
            items.push_back(to_json(item, depth - 1, too_deep));
        return out;
    }
    case Type::OBJECT: {
        const simdjson::dom::object object = element.get_object().value_unsafe();
        Json out = Json::object();
        ObjectFiller filler(
            static_cast<Json::object_t::Container&>(out.get_ref<Json::object_t&>()), object.size());
        if (object.size() >= PARALLEL_CHILDREN) {
            // Values are built side by side, then placed in order, so a repeated key ends up
            // exactly where the one-by-one fill puts it.
            std::vector<std::string_view> keys;
            std::vector<simdjson::dom::element> values;
            keys.reserve(object.size());
            values.reserve(object.size());
            for (const simdjson::dom::key_value_pair field : object) {
                keys.push_back(field.key);
                values.push_back(field.value);
            }
            std::vector<Json> built = to_json_each(values, depth - 1, too_deep);
            for (std::size_t i = 0; i < keys.size(); ++i)
                filler.slot(keys[i]) = std::move(built[i]);
            return out;
        }
        for (const simdjson::dom::key_value_pair field : object)
            filler.slot(field.key) = to_json(field.value, depth - 1, too_deep);
        return out;
    }
    case Type::INT64: {
        // nlohmann reads every integer without a minus sign as unsigned.
        const std::int64_t value = element.get_int64().value_unsafe();
        return value < 0 ? Json(value) : Json(static_cast<std::uint64_t>(value));
    }
    case Type::UINT64:
        return Json(element.get_uint64().value_unsafe());
    case Type::DOUBLE:
        return Json(element.get_double().value_unsafe());
    case Type::STRING:
        return Json(std::string(element.get_string().value_unsafe()));
    case Type::BOOL:
        return Json(element.get_bool().value_unsafe());
    case Type::NULL_VALUE:
        break;
    }
    return Json();
}

} // namespace

std::optional<Json> parse_json(std::string_view text, int max_depth)
{
    // Hostile text must not build a deep tree that recursive consumers would walk.
    if (!within_depth(text, max_depth))
        return std::nullopt;
    Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded())
        return std::nullopt;
    return document;
}

std::optional<Json> parse_json(
    std::string_view text, int max_depth, const Json::parser_callback_t& keep)
{
    if (!within_depth(text, max_depth))
        return std::nullopt;
    Json document = Json::parse(text.begin(), text.end(), keep, false);
    if (document.is_discarded())
        return std::nullopt;
    return document;
}

namespace {

// Texts from this size on are scanned for a minus zero on another thread while simdjson parses
// them, instead of before: the scan reads the whole text (3 to 4 ms for the largest profile), and
// only a text that turns out to hold one has been parsed for nothing.
constexpr std::size_t SCAN_BESIDE_FROM = std::size_t(1) << 20;

std::optional<Json> parse_fast(std::string_view text, bool padded, int max_depth)
{
    const bool beside
        = text.size() >= SCAN_BESIDE_FROM && tbb::this_task_arena::max_concurrency() > 1;
    bool negative_zero = false;
    tbb::task_group scanning;
    // The scan is waited for however this returns, a throw included; the fallback below may run
    // while it finishes.
    struct Joined {
        tbb::task_group& group;
        ~Joined() { group.wait(); }
    } joined { scanning };
    if (beside)
        scanning.run([&negative_zero, text] { negative_zero = may_hold_negative_zero(text); });
    else
        negative_zero = may_hold_negative_zero(text);
    if (beside || !negative_zero) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        const simdjson::error_code parsed
            = parse_with(parser, text, padded, simdjson::DEFAULT_MAX_DEPTH, root);
        if (parsed == simdjson::SUCCESS) {
            // A well-formed text nests exactly as deep as its tree does.
            std::atomic<bool> too_deep = false;
            Json document = to_json(root, max_depth, too_deep);
            scanning.wait();
            if (!negative_zero)
                return too_deep.load() ? std::nullopt : std::optional<Json>(std::move(document));
        }
    }
    return parse_json(text, max_depth);
}

} // namespace

std::optional<Json> parse_json_fast(std::string_view text, int max_depth)
{
    return parse_fast(text, false, max_depth);
}

std::optional<Json> parse_json_fast(const std::string& text, int max_depth)
{
    return parse_fast(text, has_padding(text), max_depth);
}

} // namespace tallowick
