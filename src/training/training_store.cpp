/*
 * Keeps one training profile as a JSON document in memory, answers review and practice questions
 * from it, and saves its changes. Construction loads the profile file, replays the journal beside
 * it and validates the result before it becomes `data`. A method that edits a large section asks
 * `tracking` before the edit and hands the change to `record` after it; `save` then appends the
 * gathered changes as one journal line, or rewrites the whole file when they cannot account for
 * the state of `data`. The statistics store nothing: each call walks the attempts again, oldest
 * first, and folds them into per-position states and per-topic tallies. Many of the helper types
 * are views into `data` or into copied hand identifiers, so they must not outlive their owner or a
 * change to the document.
 */
#include "training/training_store.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <deque>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <fmt/core.h>
#include <openssl/rand.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>

#include "base/atomic_file.h"
#include "base/file_read.h"
#include "records/history.h"
#include "base/local_time.h"
#include "training/practice.h"
#include "base/utf8_util.h"
#include "training/academy.h"

namespace tallowick {

namespace {

constexpr std::array<std::string_view, 4> ACTIONS = { "fold", "call", "check", "raise" };
// These limits count characters, not bytes, since they are applied through `fits`. The loading
// checks and the methods that add entries share them, so an entry accepted in memory also passes
// when the profile is read back.
constexpr std::size_t MAX_MARK_KEY = 80;
constexpr std::size_t MAX_DECISION_KEY = 120;
constexpr std::size_t MAX_DECISION_TEXT = 500;
constexpr std::size_t MAX_ATTEMPT_TEXT = 1000;
constexpr std::size_t MAX_BRANCH_KEY = 100;

// The result goes into date fields that are later compared as plain text, so its layout has to
// match what `is_due` expects: the first ten characters are the day.
std::string local_now_text()
{
    std::string text = local_datetime_text(std::time(nullptr));
    std::replace(text.begin(), text.end(), ' ', 'T');
    return text;
}

// Whether a text has at most `limit` characters. Decoding never yields more characters than
// there are bytes (an invalid sequence becomes one replacement character), so a text no longer
// than the limit in bytes is accepted without decoding it.
bool fits(std::string_view text, std::size_t limit)
{
    return text.size() <= limit || utf8_length(text) <= limit;
}

// The type test has to come first, because `get_ref` throws on a value of another type.
bool text_within(const Json& value, std::size_t limit)
{
    return value.is_string() && fits(value.get_ref<const std::string&>(), limit);
}

bool has_text(const Json& object, const char* key, std::size_t limit)
{
    const auto it = object.find(key);
    return it != object.end() && text_within(*it, limit);
}

// An absent field fails just like one out of range, so this is for required fields; both bounds
// are handed on to `is_integer`.
bool has_integer(const Json& object, const char* key, std::int64_t low, std::int64_t high)
{
    const auto it = object.find(key);
    return it != object.end() && is_integer(*it, low, high);
}

// Compares the exact type tag. That suits objects, arrays and booleans, but the library keeps
// signed and unsigned integers as separate types, so numbers go through `has_integer` instead.
bool has_type(const Json& object, const char* key, Json::value_t type)
{
    const auto it = object.find(key);
    return it != object.end() && it->type() == type;
}

// Present only as a boolean, or absent.
bool optional_boolean(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_boolean();
}

bool known_tag(const Json& value)
{
    return value.is_string()
        && std::find(TrainingStore::TAGS.begin(), TrainingStore::TAGS.end(),
               value.get_ref<const std::string&>())
        != TrainingStore::TAGS.end();
}

// Every field of a mark is optional, but one that is present must have the right type. Unknown
// fields are ignored, and a repeated tag passes here; `put_mark` is what reduces tags to one each.
bool valid_mark(const std::string& key, const Json& mark)
{
    if (!fits(key, MAX_MARK_KEY) || !mark.is_object())
        return false;
    if (!optional_boolean(mark, "star") || !optional_boolean(mark, "pending")
        || !optional_boolean(mark, "seen"))
        return false;
    if (mark.contains("note") && !text_within(mark["note"], TrainingStore::MAX_NOTE))
        return false;
    if (mark.contains("tags")) {
        const Json& tags = mark["tags"];
        if (!tags.is_array() || !std::all_of(tags.begin(), tags.end(), known_tag))
            return false;
    }
    return true;
}

bool valid_attempt(const Json& attempt)
{
    if (!attempt.is_object())
        return false;
    // One pass over the members (keys are unique) rather than a search for each field: the
    // profile holds up to a hundred thousand attempts.
    static constexpr std::array<std::string_view, 6> TEXTS
        = { "id", "hand", "topic", "action", "feedback", "date" };
    // One bit per required field: bits 0 to 5 follow the order of TEXTS, bit 6 is `point` and bit
    // 7 is `amount`. Adding a text to TEXTS moves the last two along by itself, because they are
    // derived from its size.
    unsigned found = 0;
    for (const auto& [key, value] : attempt.get_ref<const Json::object_t&>()) {
        if (const auto text = std::find(TEXTS.begin(), TEXTS.end(), key); text != TEXTS.end()) {
            if (!text_within(value, MAX_ATTEMPT_TEXT))
                return false;
            found |= 1u << (text - TEXTS.begin());
        } else if (key == "point") {
            if (!is_integer(value, 0, TrainingStore::MAX_POINT))
                return false;
            found |= 1u << TEXTS.size();
        } else if (key == "amount") {
            if (!is_integer(value, 0, TrainingStore::MAX_AMOUNT))
                return false;
            // With six texts this is bit 7, the highest one the final comparison expects.
            found |= 1u << (TEXTS.size() + 1);
        } else if (key == "unclear" && !value.is_boolean()) {
            // The one optional field that is still checked: its absence sets no bit and is
            // accepted, but a value that is not a boolean rejects the attempt. Other unknown
            // members fall through without effect.
            return false;
        }
    }
    // With eight required fields the full mask is (1 << 8) - 1 = 255. An attempt lacking only
    // `date`, at index 5, ends at 255 - 32 = 223 and is refused.
    return found == (1u << (TEXTS.size() + 2)) - 1;
}

// Whether `check` holds for every item. The profile's long sections (up to a hundred thousand
// attempts) are checked on several threads.
template <typename Items, typename Check> bool all_valid(const Items& items, const Check& check)
{
    // Below this size the cost of spreading the work is avoided: 2047 items run on the calling
    // thread, 2048 go to the parallel loop. `check` must therefore be callable from several
    // threads at once, and the items need random access by index.
    constexpr std::size_t PARALLEL_ITEMS = 2048;
    if (items.size() < PARALLEL_ITEMS)
        return std::all_of(items.begin(), items.end(), check);
    std::atomic<bool> valid = true;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, items.size(), 512),
        [&](const tbb::blocked_range<std::size_t>& range) {
            // Each block looks at the shared flag before every item, so one failure soon stops the
            // others. Relaxed order is enough because the flag guards no other data and
            // `parallel_for` returns only after its blocks have finished.
            for (std::size_t i = range.begin(); i != range.end(); ++i)
                if (!valid.load(std::memory_order_relaxed) || !check(items.begin()[i])) {
                    valid.store(false, std::memory_order_relaxed);
                    return;
                }
        });
    return valid.load();
}

// All five texts, the point and the `scored` flag are required here, unlike the fields of a mark.
// `remember_decision` writes exactly these, so a field added to one place needs thought in the
// other.
bool valid_decision(const std::string& key, const Json& decision)
{
    if (!fits(key, MAX_DECISION_KEY) || !decision.is_object())
        return false;
    for (const char* field : { "hand", "topic", "reason", "verdict", "date" })
        if (!has_text(decision, field, MAX_DECISION_TEXT))
            return false;
    return has_integer(decision, "point", 0, TrainingStore::MAX_POINT)
        && has_type(decision, "scored", Json::value_t::boolean);
}

// SIZE_MAX as the limit means that `source` and `mode` must be present as text but may have any
// length. The record is only checked to be an object; its rules are not replayed here.
bool valid_branch(const std::string& key, const Json& branch)
{
    return fits(key, MAX_BRANCH_KEY) && branch.is_object()
        && has_type(branch, "record", Json::value_t::object) && has_text(branch, "source", SIZE_MAX)
        && has_text(branch, "mode", SIZE_MAX)
        && has_integer(branch, "point", 0, TrainingStore::MAX_POINT);
}

bool valid_session(const Json& session)
{
    // An empty object stands for no session and is valid, which is how a new profile starts.
    // Anything else must be complete.
    if (session.empty())
        return true;
    const auto queue = session.find("queue");
    // An empty queue is refused because the cursor check below needs at least one entry to point
    // at.
    if (queue == session.end() || !queue->is_array() || queue->empty()
        || queue->size() > TrainingStore::MAX_QUEUE)
        return false;
    for (const Json& entry : *queue)
        if (!entry.is_object() || !has_type(entry, "record", Json::value_t::object)
            || !has_integer(entry, "point", 0, TrainingStore::MAX_POINT)
            || !has_text(entry, "topic", SIZE_MAX))
            return false;
    // The cursor must name an existing entry: a queue of 3 allows 0 to 2. The subtraction cannot
    // go below zero since the queue was found not to be empty.
    if (!has_integer(session, "cursor", 0, static_cast<std::int64_t>(queue->size()) - 1)
        || !has_type(session, "answer", Json::value_t::object)
        || !has_integer(session, "mode", 0, 1)
        || !has_type(session, "playing", Json::value_t::boolean)
        || !has_text(session, "branch_id", SIZE_MAX))
        return false;
    const Json& answer = session["answer"];
    // An empty answer passes; a filled one needs a known action and an amount in range, while
    // `attempt` may be missing but must be text if given.
    if (!answer.empty()) {
        const auto action = answer.find("action");
        if (action == answer.end() || !action->is_string()
            || std::find(ACTIONS.begin(), ACTIONS.end(), action->get_ref<const std::string&>())
                == ACTIONS.end()
            || !has_integer(answer, "amount", 0, TrainingStore::MAX_AMOUNT))
            return false;
        if (answer.contains("attempt") && !answer["attempt"].is_string())
            return false;
    }
    // `branch_record` is required only while `playing` is true. The `get<bool>` relies on the type
    // check above.
    if (session["playing"].get<bool>()
        && !has_type(session, "branch_record", Json::value_t::object))
        return false;
    return true;
}

// A text field as a view into the document, empty when absent or not text.
std::string_view text_view(const Json& object, const char* key)
{
    const Json& value = member(object, key);
    return value.is_string() ? std::string_view(value.get_ref<const std::string&>())
                             : std::string_view();
}

// `topic_name` without building a text.
std::string_view topic_alias(std::string_view topic)
{
    // Three topic names are folded into others so that their attempts are counted together. Any
    // other name comes back unchanged as the same view, so the result lives only as long as the
    // caller's text.
    if (topic == "加注尺度")
        return "主动下注";
    if (topic == "跟注犹豫")
        return "面对下注";
    if (topic == "诈唬判断")
        return "河牌判断";
    return topic;
}

// A position as views into the document: hand identifier and decision point.
struct Position {
    // A view, not a copy: whoever stores a Position must keep the text alive, which is why the
    // maps below copy hand identifiers into a deque first.
    std::string_view hand;
    std::int64_t point = 0;

    // Equality compares the characters of the hand, not their address, so a position viewing a
    // temporary text finds an entry whose key views the stored copy.
    bool operator==(const Position&) const = default;
    std::string key() const { return TrainingStore::position_key(hand, point); }
};

struct PositionHash {
    std::size_t operator()(const Position& p) const
    {
        // The multiplication spreads small neighbouring points over the high bits before they are
        // mixed with the hash of the hand, so the points of one hand do not land next to each
        // other. Point 0 leaves the hash of the hand as it is.
        return std::hash<std::string_view>()(p.hand)
            ^ (static_cast<std::size_t>(p.point) * 0x9e3779b97f4a7c15ULL);
    }
};

// The fields of an attempt that the statistics read, found in one walk over its members (a
// lookup by key walks the members from the start each time). Absent fields are null.
struct AttemptFields {
    // These pointers lead into the attempt itself, so they are good only until the document
    // changes.
    const Json* hand = nullptr;
    const Json* point = nullptr;
    const Json* topic = nullptr;
    const Json* feedback = nullptr;
    const Json* date = nullptr;
    const Json* unclear = nullptr;

    static std::string_view text(const Json* value)
    {
        return value && value->is_string() ? std::string_view(value->get_ref<const std::string&>())
                                           : std::string_view();
    }
    std::string_view topic_text() const { return text(topic); }
    std::string_view feedback_text() const { return text(feedback); }
    std::string_view date_text() const { return text(date); }
    bool is_unclear() const { return unclear && unclear->is_boolean() && unclear->get<bool>(); }
};

AttemptFields attempt_fields(const Json& attempt)
{
    AttemptFields out;
    if (!attempt.is_object())
        return out;
    // Keys are unique within an object, so the first match is the only one.
    const auto take = [](const Json*& slot, const Json& value) {
        if (!slot)
            slot = &value;
    };
    using namespace std::string_view_literals;
    for (const auto& [name, value] : attempt.get_ref<const Json::object_t&>()) {
        const std::string_view key = name;
        // Choosing by length first means a member is compared with at most two names, and members
        // of other lengths, such as `id` or `amount`, are passed without comparing any text.
        switch (key.size()) {
        case 4:
            if (key == "hand"sv)
                take(out.hand, value);
            else if (key == "date"sv)
                take(out.date, value);
            break;
        case 5:
            if (key == "point"sv)
                take(out.point, value);
            else if (key == "topic"sv)
                take(out.topic, value);
            break;
        case 7:
            if (key == "unclear"sv)
                take(out.unclear, value);
            break;
        case 8:
            if (key == "feedback"sv)
                take(out.feedback, value);
            break;
        default:
            break;
        }
    }
    return out;
}

// The position of an attempt, nothing when its fields are unusable.
std::optional<Position> attempt_position(const AttemptFields& attempt)
{
    // An attempt without a usable hand or point still counts towards its topic, since callers read
    // the topic separately; it just belongs to no position.
    if (!attempt.point || !attempt.hand || !attempt.hand->is_string())
        return std::nullopt;
    const auto point = integer_value(*attempt.point, 0, TrainingStore::MAX_POINT);
    if (!point)
        return std::nullopt;
    return Position { attempt.hand->get_ref<const std::string&>(), *point };
}

// What review and picking need to know of one position's attempts.
struct PositionState {
    // An entry can exist without an answer: `pick` lists its candidates in the map before the
    // attempts are read. Only entries with this flag set have a meaningful `first` and `date`.
    bool answered = false;
    std::size_t first = 0; // index of the first attempt
    // The date and time of the latest attempt of any grade. The pass keeps the value and reads
    // the text only for the few positions that need it.
    const Json* date = nullptr;
    // Stays true after the first miss. Leaving the review list is decided by `streak`, not by
    // clearing this.
    bool missed = false;
    int streak = 0; // acceptable grades since the latest miss

    std::string_view latest_date() const { return AttemptFields::text(date); }
};

// The state of every answered position. Keys view hand identifiers copied into `hands`, kept
// close together so that lookups do not wander over the whole document; the dates view into
// the document and stay valid while it is unchanged.
struct PositionStates {
    // A deque because adding to its end leaves existing elements where they are. In a vector a
    // growing buffer would move short texts and leave the keys of `map` viewing freed memory.
    std::deque<std::string> hands;
    // Pointers to the values stay valid when the table grows, and `pick` and `due_positions` rely
    // on that by keeping such pointers.
    std::unordered_map<Position, PositionState, PositionHash> map;
};

// Per training topic: the number of attempts and the latest graded answers.
struct MasteryTallies {
    struct Tally {
        std::int64_t attempts = 0;
        std::size_t graded = 0;
        // The latest graded answers, true unless missed; answer `graded - 1` sits at
        // `(graded - 1) % MASTERY_WINDOW`.
        std::array<bool, TrainingStore::MASTERY_WINDOW> window {};
    };
    std::array<Tally, TrainingStore::TOPICS.size()> tallies {};

    // Attempts must be added oldest first, since the window keeps the latest ones by overwriting.
    // A topic outside TOPICS, after its alias is applied, is not counted at all.
    void add(const AttemptFields& attempt)
    {
        const auto& topics = TrainingStore::TOPICS;
        const auto it = std::find(topics.begin(), topics.end(), topic_alias(attempt.topic_text()));
        if (it == topics.end())
            return;
        Tally& tally = tallies[static_cast<std::size_t>(it - topics.begin())];
        ++tally.attempts;
        // An ungraded answer raises `attempts` but takes no place in the window, so it neither
        // helps nor harms the rate.
        const std::string_view grade = TrainingStore::grade(attempt.feedback_text());
        if (grade != TrainingStore::UNSCORED)
            tally.window[tally.graded++ % TrainingStore::MASTERY_WINDOW]
                = grade != TrainingStore::MISS;
    }

    Json json() const
    {
        Json out = Json::object();
        for (std::size_t t = 0; t < tallies.size(); ++t) {
            const Tally& tally = tallies[t];
            // Until the window has filled, only its first `graded` slots hold answers; the rest
            // are initial false values that would otherwise count as misses. After that every slot
            // is in use, and their order does not matter for counting.
            const std::size_t scored = std::min(tally.graded, TrainingStore::MASTERY_WINDOW);
            const auto kept = std::count(tally.window.begin(),
                tally.window.begin() + static_cast<std::ptrdiff_t>(scored), true);
            // Every topic gets an entry, even without attempts. The rate is kept answers over
            // graded ones, so 3 of 4 gives 0.75, and -1 means that nothing was graded, which
            // `pick` tells apart from a real rate of 0.
            out[std::string(TrainingStore::TOPICS[t])] = Json {
                { "attempts", tally.attempts }, { "scored", scored }, { "kept", kept },
                { "rate", scored ? static_cast<double>(kept) / static_cast<double>(scored) : -1.0 }
            };
        }
        return out;
    }
};

// One pass over the attempts; with `tallies`, the same pass also gathers mastery.
// With `only_listed`, only the positions already in `out` are followed (picking needs no
// others), which keeps the lookups within a small table.
void gather_states(const Json& attempts, PositionStates& out, MasteryTallies* tallies = nullptr,
    bool only_listed = false)
{
    auto& states = out.map;
    if (!attempts.is_array())
        return;
    // A guess of about two attempts per position, to avoid repeated growth of the table. It is
    // only a hint and does not limit the entries.
    if (!only_listed)
        states.reserve(attempts.size() / 2 + 1);
    std::size_t index = 0;
    for (const Json& value : attempts) {
        // The number advances for unusable attempts too, so `first` is the true index in the
        // array.
        const std::size_t number = index++;
        const AttemptFields attempt = attempt_fields(value);
        if (tallies)
            tallies->add(attempt);
        const auto position = attempt_position(attempt);
        if (!position)
            continue;
        auto it = states.find(*position);
        if (it == states.end()) {
            if (only_listed)
                continue;
            // The key must view this copy rather than the text inside the attempt, so that
            // comparing keys during later lookups reads from the compact store.
            const std::string& hand = out.hands.emplace_back(position->hand);
            it = states.try_emplace(Position { hand, position->point }).first;
        }
        PositionState& state = it->second;
        if (!state.answered) {
            state.answered = true;
            state.first = number;
        }
        // Set for every attempt, graded or not, so the last one in the array wins. An attempt
        // without a date makes this null, which later reads as empty text.
        state.date = attempt.date;
        const std::string_view grade = TrainingStore::grade(attempt.feedback_text());
        // A miss, then a good answer, then an acceptable one leaves `missed` true and `streak` at
        // 2; another miss takes the streak back to 0. An ungraded answer changes neither.
        if (grade == TrainingStore::MISS) {
            state.missed = true;
            state.streak = 0;
        } else if (grade == TrainingStore::GOOD || grade == TrainingStore::OK) {
            ++state.streak;
        }
    }
}

PositionStates position_states(const Json& attempts)
{
    PositionStates out;
    gather_states(attempts, out);
    return out;
}

// Whether an answered position is due for review on `today`.
bool is_due(const PositionState& state, std::string_view today)
{
    // A missed position is due at once, and again on a later day after one acceptable answer; two
    // in a row clear it until the next miss. With a streak of 1 and a latest answer dated
    // 2024-03-05, it is not due on 2024-03-05 but is on 2024-03-06. Dates compare as text, so
    // `today` must use the same year-first form.
    return state.missed
        && (state.streak == 0 || (state.streak == 1 && state.latest_date().substr(0, 10) < today));
}

// The due positions, ordered by their latest attempt, oldest first (first appearance breaks
// ties).
std::vector<std::pair<Position, const PositionState*>> due_positions(
    const PositionStates& states, std::string_view today)
{
    // Copies the date and first index beside the position, so that sorting does not have to reach
    // back into the map for each comparison.
    struct Due {
        std::string_view date;
        std::size_t first;
        Position position;
        const PositionState* state;
    };
    std::vector<Due> order;
    for (const auto& [position, state] : states.map)
        if (state.answered && is_due(state, today))
            order.push_back({ state.latest_date(), state.first, position, &state });
    // The map has no useful order, so the sort alone fixes the result. No two positions share a
    // first index, which makes the order the same on every run.
    std::sort(order.begin(), order.end(), [](const Due& a, const Due& b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.first < b.first;
    });
    // The returned views and pointers refer to `states` and, through the dates, to the document.
    // Both must stay alive and unchanged while the list is used.
    std::vector<std::pair<Position, const PositionState*>> due;
    due.reserve(order.size());
    for (const Due& entry : order)
        due.emplace_back(entry.position, entry.state);
    return due;
}

} // namespace

// `data` starts as a complete empty profile, so the store can be read even when loading stops
// early. A failed load does not throw; it shows in `load_failed_` and `error_`.
TrainingStore::TrainingStore(std::filesystem::path path)
    : data(new_profile())
    , now(local_now_text)
    , path_(std::move(path))
    , rng_(Rng::from_entropy())
{
    load();
}

std::filesystem::path TrainingStore::profile_path(const std::filesystem::path& data_directory)
{
    return data_directory / std::filesystem::path(std::string(FILE_NAME));
}

Json TrainingStore::new_profile()
{
    // The optional academy section is left out here, and `valid` accepts a profile without it.
    return Json { { "schema", 1 }, { "marks", Json::object() }, { "attempts", Json::array() },
        { "branches", Json::object() }, { "session", Json::object() },
        { "decisions", Json::object() } };
}

void TrainingStore::load()
{
    // An empty path makes a store that lives in memory only: nothing is read here, and `save`
    // reports success without writing.
    if (path_.empty())
        return;
    const FileText file = read_file_text(path_, MAX_BYTES);
    // No file yet is the normal first start, not an error. No journal is opened, so the first save
    // writes the whole profile and creates one.
    if (file.failure == ReadFailure::Missing)
        return;
    const std::filesystem::path journal_path = ProfileJournal::path_for(path_);
    // The journal is read only when the profile was; otherwise a default value stands in, and the
    // test below already stops on the profile's own failure.
    const FileText journal = file.ok() ? read_file_text(journal_path, MAX_BYTES) : FileText {};
    // A missing journal is fine, but one that exists and cannot be read is treated like an
    // unreadable profile, because going on would drop the changes it holds. `load_failed_` then
    // keeps `save` from overwriting the files.
    if (!file.ok() || (!journal.ok() && journal.failure != ReadFailure::Missing)) {
        load_failed_ = true;
        error_ = std::string(UNREADABLE);
        return;
    }
    // The journal's base is the file's hash, worked out while the file is parsed.
    std::optional<Json> parsed;
    std::uint64_t base = 0;
    // Both tasks only read `file.text` and each writes its own variable, so they need no lock. The
    // call returns when both are done.
    tbb::parallel_invoke([&] { parsed = parse_json_fast(file.text); },
        [&] { base = ProfileJournal::hash(file.text); });
    // The profile has to be valid before the journal is replayed, since the replay edits this
    // document in place.
    if (!parsed || !valid(*parsed)) {
        load_failed_ = true;
        error_ = std::string(MALFORMED);
        return;
    }
    // Older writers may have left out the optional sections; every reader expects them.
    if (!parsed->contains("decisions"))
        (*parsed)["decisions"] = Json::object();
    // The replay is given the hash of the profile text as well as the journal, which ties the
    // journal to the exact file it continues.
    const ProfileJournal::Replayed replayed = ProfileJournal::replay(journal.text, base, *parsed);
    // Replayed lines could break a limit or a field, so the profile is checked again, but only if
    // there were lines; otherwise the earlier check still stands.
    if (replayed.state == ProfileJournal::Replayed::State::Damaged
        || (replayed.lines > 0 && !valid(*parsed))) {
        load_failed_ = true;
        error_ = std::string(MALFORMED);
        return;
    }
    data = std::move(*parsed);
    // Only a journal that was applied is continued at its replayed length. In the other accepted
    // cases the journal object starts at length 0.
    const bool continued = replayed.state == ProfileJournal::Replayed::State::Applied;
    journal_.journal
        = std::make_unique<ProfileJournal>(path_, base, continued ? replayed.length : 0,
            continued && replayed.length >= ProfileJournal::COMPACT_AT_START_BYTES);
    // Has to follow the move into `data`, because it notes the addresses and sizes of the sections
    // that later saves are compared with.
    remember_written();
}

// Used on the file as read and again after a replay. `academy` and `decisions` may be absent, but
// the other sections must be present with the right type, and the schema must be 1.
bool TrainingStore::valid(const Json& value)
{
    if (!value.is_object() || !has_integer(value, "schema", 1, 1))
        return false;
    if (value.contains("academy") && !Academy::valid(value["academy"]))
        return false;
    if (!has_type(value, "marks", Json::value_t::object)
        || !has_type(value, "branches", Json::value_t::object)
        || !has_type(value, "session", Json::value_t::object)
        || !has_type(value, "attempts", Json::value_t::array))
        return false;
    const Json& marks = value["marks"];
    const Json& attempts = value["attempts"];
    const Json& branches = value["branches"];
    // The counts are tested before any entry is, so an oversized section is refused without
    // walking through it.
    if (marks.size() > MAX_MARKS || attempts.size() > MAX_ATTEMPTS
        || branches.size() > MAX_BRANCHES)
        return false;
    // Adapts a check taking a key and a value to the single pair that `all_valid` passes. The
    // function pointer is captured by value, because the returned callable outlives this call.
    const auto entry_valid = [](bool (*check)(const std::string&, const Json&)) {
        return [check](const auto& entry) { return check(entry.first, entry.second); };
    };
    if (value.contains("decisions")) {
        const Json& decisions = value["decisions"];
        if (!decisions.is_object() || decisions.size() > MAX_DECISIONS
            || !all_valid(decisions.get_ref<const Json::object_t&>(), entry_valid(valid_decision)))
            return false;
    }
    if (!all_valid(marks.get_ref<const Json::object_t&>(), entry_valid(valid_mark))
        || !all_valid(attempts.get_ref<const Json::array_t&>(), valid_attempt))
        return false;
    for (const auto& [key, branch] : branches.items())
        if (!valid_branch(key, branch))
            return false;
    return valid_session(value["session"]);
}

bool TrainingStore::save()
{
    if (path_.empty())
        return true;
    // After a failed load `data` holds only the empty profile, so writing it would replace the
    // user's file. The error text from loading is left in place.
    if (load_failed_)
        return false;
    // The first save of a new profile has no journal and so writes everything, as does the save
    // after a failed one.
    bool whole = whole_ || !journal_.journal || !data.is_object();
    // A large section whose address or count differs from the last noted one was changed without
    // `record`, so the journal line would be incomplete. An edit that keeps both, such as changing
    // a field in place, is not noticed here and must go through `record`.
    for (std::size_t i = 0; i < LARGE.size() && !whole; ++i)
        whole = written(i) != written_[i];
    if (whole)
        return save_whole();
    // All changes since the last save become one array on one line, in the order they were made.
    // `set_unclear` uses this to store an attempt and its mark together.
    Json line = Json::array();
    for (Json& change : changes_)
        line.push_back(std::move(change));
    changes_.clear();
    const auto large = [](const std::string& key) {
        return std::find(LARGE.begin(), LARGE.end(), key) != LARGE.end();
    };
    // Remembers which small keys went into the line, so that the snapshot is brought up to date
    // only once the append has succeeded.
    std::vector<std::string> small;
    for (const auto& [key, value] : data.items())
        if (!large(key)) {
            const auto before = written_small_.find(key);
            // Small sections are compared by value with the last saved copy, so code may edit them
            // directly without `record`. A changed session, for instance, adds ["set", "session",
            // {...}].
            if (before == written_small_.end() || *before != value) {
                line.push_back(Json::array({ "set", key, value }));
                small.push_back(key);
            }
        }
    // The opposite direction: a key that was saved before but is gone from `data` needs a line of
    // its own, since the loop above cannot see it.
    for (const auto& [key, value] : written_small_.items())
        if (!data.contains(key)) {
            line.push_back(Json::array({ "drop", key }));
            small.push_back(key);
        }
    // With nothing changed no line is written and the save still succeeds. The dump escapes line
    // breaks inside texts, so the added one is the only one, and it replaces invalid UTF-8 instead
    // of throwing.
    if (!line.empty()
        && journal_.journal->append(
            line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n")) {
        // The journal holds this save partly or not at all; the next save writes everything.
        whole_ = true;
        error_ = std::string(SAVE_FAILED);
        return false;
    }
    for (const std::string& key : small) {
        const auto now = data.find(key);
        // A key in `small` that `data` no longer has was dropped, so it leaves the snapshot too;
        // otherwise each later save would drop it again.
        if (now == data.end())
            written_small_.erase(key);
        else
            written_small_[key] = *now;
    }
    error_.clear();
    return true;
}

bool TrainingStore::save_whole()
{
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    if (!error) {
        const std::string text = data.dump(-1, ' ', false, Json::error_handler_t::replace);
        // With a journal the rewrite goes through it, so the file and the journal's base change
        // together. Without one the file is written first, and a journal is then opened on the
        // hash of exactly that text.
        if (journal_.journal) {
            error = journal_.journal->rewrite(text);
        } else {
            error = write_file_atomically(path_, text);
            if (!error)
                journal_.journal
                    = std::make_unique<ProfileJournal>(path_, ProfileJournal::hash(text), 0, false);
        }
    }
    if (error) {
        // Keeps `tracking` false and makes the next save try the whole profile again. The data in
        // memory stays as edited.
        whole_ = true;
        error_ = std::string(SAVE_FAILED);
        return false;
    }
    remember_written();
    error_.clear();
    return true;
}

// Makes the present state the baseline for later saves. Pending changes are dropped because the
// text just written or loaded already contains them. Small sections are copied, while large ones
// are noted only by address and count to spare a copy.
void TrainingStore::remember_written()
{
    changes_.clear();
    written_small_ = Json::object();
    if (data.is_object())
        for (const auto& [key, value] : data.items())
            if (std::find(LARGE.begin(), LARGE.end(), key) == LARGE.end())
                written_small_[key] = value;
    for (std::size_t i = 0; i < LARGE.size(); ++i)
        written_[i] = written(i);
    whole_ = false;
}

TrainingStore::Written TrainingStore::written(std::size_t large) const
{
    const Json& value = member(data, LARGE[large]);
    // This is the address of the container object, not of its elements, so adding entries changes
    // the count but not the address. Assigning a new section changes the address even if the count
    // is the same.
    if (value.is_object())
        return { &value.get_ref<const Json::object_t&>(), value.size() };
    if (value.is_array())
        return { &value.get_ref<const Json::array_t&>(), value.size() };
    return {};
}

// Ask this after `section` and before the edit. Once the edit has altered the count, the
// comparison would fail and force a whole rewrite.
bool TrainingStore::tracking(std::size_t large) const
{
    return !path_.empty() && !whole_ && written(large) == written_[large];
}

// Call after the edit with the earlier result of `tracking`. If that was false nothing is noted,
// and the mismatch or `whole_` makes the next save write everything, so the change is not lost.
void TrainingStore::record(std::size_t large, bool tracked, Json change)
{
    if (!tracked)
        return;
    written_[large] = written(large);
    changes_.push_back(std::move(change));
}

void TrainingStore::flush()
{
    // There is no journal for a store in memory, nor before the first successful save of a new
    // profile, and then nothing happens.
    if (journal_.journal)
        journal_.journal->flush();
}

// Creates the section when it is absent or not a container. The reference points into `data`, and
// adding another top-level key can move its members, so it should not be kept across such a
// change.
Json& TrainingStore::section(const char* key)
{
    Json& value = data[key];
    if (!value.is_object() && !value.is_array())
        value = std::string_view(key) == "attempts" ? Json::array() : Json::object();
    return value;
}

// Starts from defaults and takes over only known fields of the same type, so callers can rely on
// all five being there and typed. An unknown hand gives the plain defaults.
Json TrainingStore::mark(std::string_view id) const
{
    Json out { { "star", false }, { "pending", false }, { "seen", false },
        { "tags", Json::array() }, { "note", "" } };
    const Json& stored = member(member(data, "marks"), std::string(id).c_str());
    if (stored.is_object())
        for (const auto& [key, value] : stored.items())
            if (out.contains(key) && out[key].type() == value.type())
                out[key] = value;
    return out;
}

// A refused mark ends here without a save. False can thus mean either that the mark was not
// accepted or that it was not written; in the second case it stays in memory.
bool TrainingStore::set_mark(std::string_view id, const Json& mark)
{
    return put_mark(id, mark) && save();
}

bool TrainingStore::put_mark(std::string_view id, const Json& mark)
{
    Json& marks = section("marks");
    const bool tracked = tracking(0);
    const std::string key(id);
    // The count limit applies only to a new key, so an existing mark can still be changed when the
    // section is full.
    if (!fits(key, MAX_MARK_KEY) || (!marks.contains(key) && marks.size() >= MAX_MARKS))
        return false;
    // Builds the mark anew from five known fields, so extra members are not stored, and a long
    // note is cut rather than refused.
    Json clean { { "star", member_flag(mark, "star") }, { "pending", member_flag(mark, "pending") },
        { "seen", member_flag(mark, "seen") }, { "tags", Json::array() },
        { "note", utf8_prefix(member_text(mark, "note"), MAX_NOTE) } };
    // Tags are kept once each, in the fixed order.
    const Json& tags = member(mark, "tags");
    // Walking TAGS instead of the input gives the fixed order, drops unknown tags and makes
    // repeats harmless: a tag given twice is added once.
    for (std::string_view tag : TAGS)
        if (tags.is_array() && std::find(tags.begin(), tags.end(), Json(tag)) != tags.end())
            clean["tags"].push_back(tag);
    Json& stored = marks[key];
    stored = std::move(clean);
    record(0, tracked, Json::array({ "mark", key, stored }));
    return true;
}

void TrainingStore::seen(std::string_view id)
{
    Json current = mark(id);
    // Avoids a save each time the same hand is opened. `mark` supplies the boolean even if nothing
    // was stored.
    if (current["seen"].get<bool>())
        return;
    current["seen"] = true;
    set_mark(id, current);
}

std::string TrainingStore::uid()
{
    unsigned char bytes[16];
    // OpenSSL returns 1 only on success; any other result means the bytes must not be used as they
    // are.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // The system's entropy source as a fallback; identifiers only need to be unique.
        Rng fallback = Rng::from_entropy();
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(fallback.next_u32());
    }
    std::string hex;
    // Two digits per byte with a leading zero, so 10 becomes "0a" and the 16 bytes always give 32
    // characters.
    for (unsigned char b : bytes)
        hex += fmt::format("{:02x}", b);
    return hex;
}

std::string TrainingStore::add_attempt(std::string_view hand, std::int64_t point,
    std::string_view topic, std::string_view action, std::int64_t amount, std::string_view feedback)
{
    Json& attempts = section("attempts");
    const bool tracked = tracking(1);
    // The same limits that `valid_attempt` applies on loading, so an accepted attempt cannot make
    // the saved profile invalid. Refusal returns an empty identifier and changes nothing.
    if (point < 0 || point > MAX_POINT || amount < 0 || amount > MAX_AMOUNT
        || attempts.size() >= MAX_ATTEMPTS || !fits(hand, MAX_ATTEMPT_TEXT)
        || !fits(topic, MAX_ATTEMPT_TEXT) || !fits(action, MAX_ATTEMPT_TEXT)
        || !fits(feedback, MAX_ATTEMPT_TEXT))
        return {};
    std::string id = uid();
    attempts.push_back(Json { { "id", id }, { "hand", hand }, { "point", point },
        { "topic", topic }, { "action", action }, { "amount", amount }, { "feedback", feedback },
        { "date", now() }, { "unclear", false } });
    record(1, tracked, Json::array({ "attempt", attempts.back() }));
    // The result is not passed on: the identifier is returned even if writing failed, since the
    // attempt is then in memory. The failure shows in `error_`.
    save();
    return id;
}

void TrainingStore::set_unclear(std::string_view id, bool value)
{
    Json& attempts = section("attempts");
    const auto it = std::find_if(attempts.begin(), attempts.end(),
        [&](const Json& attempt) { return member_text(attempt, "id") == id; });
    if (it != attempts.end()) {
        // Asked before the flag changes, as for additions. Here the count stays the same, so the
        // recorded change is the only sign the next save has of it.
        const bool tracked = tracking(1);
        (*it)["unclear"] = value;
        // The change names the attempt by its index in the array, which works only as long as
        // attempts are appended and never reordered between a change and its replay.
        record(1, tracked, Json::array({ "unclear", it - attempts.begin(), value }));
        const std::string hand = member_text(*it, "hand");
        // The hand stays pending while any of its attempts is unclear. With two unclear attempts,
        // clearing one leaves it pending and clearing the second ends that. The loop already sees
        // the new value.
        bool pending = value;
        for (const Json& attempt : attempts)
            pending = pending || (member_text(attempt, "hand") == hand && member_flag(attempt, "unclear"));
        // Starting from the stored mark keeps the star, tags and note, because `put_mark` replaces
        // the whole entry.
        Json current = mark(hand);
        current["pending"] = pending;
        put_mark(hand, current);
    }
    save();
}

std::string TrainingStore::save_branch(
    const Json& record, std::string_view source, std::int64_t point, std::string_view mode)
{
    Json& branches = section("branches");
    const bool tracked = tracking(2);
    // A full section refuses the branch instead of evicting an older one, unlike decisions. The
    // empty identifier tells the caller.
    if (!record.is_object() || point < 0 || point > MAX_POINT || branches.size() >= MAX_BRANCHES)
        return {};
    std::string id = uid();
    Json& branch = branches[id];
    branch = Json { { "record", record }, { "source", source }, { "point", point },
        { "mode", mode }, { "date", now() } };
    // `this->` is needed because the parameter `record` hides the method of the same name.
    this->record(2, tracked, Json::array({ "branch", id, branch }));
    save();
    return id;
}

void TrainingStore::suggest_hand(const Json& record)
{
    // A hand that does not replay has no decision points to suggest, so it is passed over
    // silently.
    const ReplayResult rebuilt = History::replay(record);
    if (!rebuilt.ok())
        return;
    std::vector<DecisionPoint> points = Practice::points(rebuilt);
    // The largest amounts to call come first. The sort is stable, so points with equal amounts
    // stay in the order of the hand.
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
        return a.view.legal.call_amount > b.view.legal.call_amount;
    });
    const std::string hand = History::hand_id(record);
    // These are pending suggestions, so `remember_decision` leaves positions that already have an
    // entry alone. Running this again for the same hand adds only what is missing.
    for (std::size_t i = 0; i < points.size() && i < SUGGESTIONS_PER_HAND; ++i)
        remember_decision(
            hand, points[i].point, points[i].topic, VERDICT_PENDING, false, SUGGESTED_REASON);
}

void TrainingStore::remember_decision(std::string_view hand, std::int64_t point,
    std::string_view topic, std::string_view verdict, bool scored, std::string_view reason)
{
    const std::string key = position_key(hand, point);
    // Mirrors the limits of `valid_decision`. The reason is not tested because it is cut to
    // MAX_REASON below.
    if (point < 0 || point > MAX_POINT || !fits(key, MAX_DECISION_KEY)
        || !fits(hand, MAX_DECISION_TEXT) || !fits(topic, MAX_DECISION_TEXT)
        || !fits(verdict, MAX_DECISION_TEXT))
        return;
    Json& decisions = section("decisions");
    const bool tracked = tracking(3);
    const bool known = decisions.contains(key);
    // A suggestion must not overwrite a verdict, nor renew the date of an earlier suggestion. Any
    // other verdict replaces the existing entry.
    if (known && verdict == VERDICT_PENDING)
        return;
    Json change = Json::array({ "decision", key });
    std::optional<std::string> evicted;
    // Entries keep their insertion order, so the first one was added longest ago. It is removed
    // only for a new key at the limit, which keeps the count at MAX_DECISIONS, and its key is
    // copied before the erase destroys it.
    if (!known && decisions.size() >= MAX_DECISIONS) {
        evicted = decisions.begin().key();
        decisions.erase(decisions.begin());
    }
    Json& decision = decisions[key];
    decision = Json { { "hand", hand }, { "point", point }, { "topic", topic },
        { "verdict", verdict }, { "scored", scored }, { "reason", utf8_prefix(reason, MAX_REASON) },
        { "date", now() } };
    change.push_back(decision);
    // The change normally has three elements: kind, key and decision. After an eviction the
    // removed key follows as a fourth, so the journal line describes both halves of the edit.
    if (evicted)
        change.push_back(*evicted);
    record(3, tracked, std::move(change));
    save();
}

Json TrainingStore::suggested_decisions() const
{
    Json out = Json::array();
    const Json& decisions = member(data, "decisions");
    if (!decisions.is_object())
        return out;
    const std::size_t n = decisions.size();
    // Walks backwards from the end, so keys added as a, b, c come out as c, b, a. A decision
    // replaced under its old key keeps its old place in this order.
    auto it = decisions.end();
    for (std::size_t i = 0; i < n && i < RECENT_DECISIONS; ++i)
        out.push_back(*--it);
    return out;
}

Json TrainingStore::report() const
{
    struct Counts {
        std::int64_t total = 0;
        std::int64_t unclear = 0;
        std::int64_t different = 0;
    };
    // Topics are kept in the order they first appear, with `index` mapping each name to its slot.
    // The names are views into the attempts, which this const method does not change.
    std::vector<std::pair<std::string_view, Counts>> topics;
    std::unordered_map<std::string_view, std::size_t> index;
    // Keys view hand identifiers copied close together, as in `position_states`.
    std::deque<std::string> hands;
    std::unordered_set<Position, PositionHash> positions;
    std::size_t count = 0;
    const Json& attempts = member(data, "attempts");
    if (attempts.is_array())
        for (const Json& value : attempts) {
            // Counts every element of the array, including ones without a usable position, so it
            // can exceed the sum of distinct positions for more than one reason.
            ++count;
            const AttemptFields attempt = attempt_fields(value);
            if (const auto position = attempt_position(attempt))
                if (!positions.contains(*position))
                    positions.insert(
                        Position { hands.emplace_back(position->hand), position->point });
            // The stored topic is used as it is, without `topic_alias`, so two names that mastery
            // counts together stay separate here.
            const std::string_view topic = attempt.topic_text();
            const auto [it, inserted] = index.try_emplace(topic, topics.size());
            if (inserted)
                topics.emplace_back(topic, Counts {});
            Counts& entry = topics[it->second].second;
            ++entry.total;
            entry.unclear += attempt.is_unclear() ? 1 : 0;
            entry.different += attempt.feedback_text() == LABEL_DIFFERENT ? 1 : 0;
        }
    Json by_topic = Json::object();
    std::string suggested(TOPICS[0]);
    // Starting below zero lets the first topic win even with weight 0, so TOPICS[0] is suggested
    // only when there are no attempts or when it wins itself.
    std::int64_t best = -1;
    for (const auto& [topic, entry] : topics) {
        by_topic[std::string(topic)] = Json { { "total", entry.total },
            { "unclear", entry.unclear }, { "different", entry.different } };
        // An unclear attempt weighs three times a different one: 2 unclear and 1 different give 7,
        // ahead of 6 different ones. On equal weights the topic seen first stays.
        const std::int64_t weight = entry.unclear * 3 + entry.different;
        if (weight > best) {
            best = weight;
            suggested = topic;
        }
    }
    return Json { { "topics", std::move(by_topic) }, { "positions", positions.size() },
        { "suggested", suggested }, { "attempts", count } };
}

std::string TrainingStore::topic_name(std::string_view topic)
{
    return std::string(topic_alias(topic));
}

std::string_view TrainingStore::grade(std::string_view feedback)
{
    // The labels must match exactly. Text that is none of the known labels is unscored, which
    // leaves streaks and mastery untouched.
    if (feedback == LABEL_AGREES || feedback == LABEL_MIXED)
        return GOOD;
    if (feedback == LABEL_CLOSE || feedback == LABEL_OTHER_SIZE || feedback == LABEL_RARE)
        return OK;
    if (feedback == LABEL_DIFFERENT)
        return MISS;
    return UNSCORED;
}

std::string TrainingStore::position_key(std::string_view hand, std::int64_t point)
{
    // Hand "abc" at point 7 gives "abc:7". The point contains no colon, so the last colon always
    // separates the two and different positions cannot share a key.
    return fmt::format("{}:{}", hand, point);
}

Json TrainingStore::positions() const
{
    Json out = Json::object();
    const Json& attempts = member(data, "attempts");
    if (!attempts.is_array())
        return out;
    // Grouping through an index keeps this linear in the number of attempts.
    std::unordered_map<Position, std::size_t, PositionHash> index;
    // Groups follow the first appearance of each position, and within a group the attempts keep
    // their order. Each attempt is copied, so the result does not depend on `data`.
    std::vector<std::pair<Position, Json>> groups;
    for (const Json& attempt : attempts) {
        const auto position = attempt_position(attempt_fields(attempt));
        if (!position)
            continue;
        const auto [it, inserted] = index.try_emplace(*position, groups.size());
        if (inserted)
            groups.emplace_back(*position, Json::array());
        groups[it->second].second.push_back(attempt);
    }
    // Appends straight to the container beneath the object, which skips the search for an existing
    // key that `operator[]` would make each time. That is sound only because grouping already made
    // the keys unique.
    auto& items = static_cast<Json::object_t::Container&>(out.get_ref<Json::object_t&>());
    for (auto& [position, group] : groups)
        items.emplace_back(position.key(), std::move(group));
    return out;
}

std::vector<std::string> TrainingStore::review_due(std::string_view today) const
{
    // Held in a local for the whole loop, because the list of due positions views it.
    const PositionStates states = position_states(member(data, "attempts"));
    std::vector<std::string> keys;
    for (const auto& [position, state] : due_positions(states, today))
        keys.push_back(position.key());
    return keys;
}

std::vector<std::string> TrainingStore::review_due() const
{
    return review_due(local_date_today());
}

Json TrainingStore::mastery() const
{
    MasteryTallies tallies;
    const Json& attempts = member(data, "attempts");
    if (attempts.is_array())
        for (const Json& attempt : attempts)
            tallies.add(attempt_fields(attempt));
    return tallies.json();
}

Json TrainingStore::pick(
    const Json& candidates, std::string_view topic, std::size_t count, std::string_view today)
{
    Json result = Json::array();
    if (!candidates.is_array())
        return result;

    // The usable candidates, once per position, in their order.
    struct Listed {
        const Json* value;
        const Json* record;
        std::string_view topic;
        PositionState* state;
    };
    std::vector<Listed> listed;
    PositionStates states;
    for (const Json& candidate : candidates) {
        // Candidates with an unusable point or record are skipped rather than failing the whole
        // pick.
        const auto point = integer_value(member(candidate, "point"), 0, MAX_POINT);
        const Json& record = member(candidate, "record");
        if (!point || !record.is_object())
            continue;
        const std::string_view name = topic_alias(text_view(candidate, "topic"));
        // An empty topic accepts all candidates. Otherwise the candidate's name is aliased but the
        // requested one is not, so callers have to ask for the name that `topic_alias` returns.
        if (!topic.empty() && name != topic)
            continue;
        std::string hand = History::hand_id(record);
        // The lookup may view the local text because nothing is stored yet. For a repeated
        // position the first candidate is kept.
        if (states.map.contains(Position { hand, *point }))
            continue;
        const Position position { states.hands.emplace_back(std::move(hand)), *point };
        // `operator[]` creates the state with `answered` false, and the pass over the attempts
        // fills it in through the map while this pointer stays valid.
        listed.push_back({ &candidate, &record, name, &states.map[position] });
    }
    // Every answer counts towards mastery; only the listed positions are followed.
    MasteryTallies tallies;
    gather_states(member(data, "attempts"), states, &tallies, true);
    const Json skill = tallies.json();

    struct Candidate {
        const Json* value;
        const PositionState* state; // nothing when the position has no attempt
        double weight = 0.0;
        std::string_view date; // of the latest attempt, for answered positions
    };
    struct Due {
        std::string_view date;
        std::size_t first;
        const Json* value;
    };
    std::vector<Due> due;
    std::vector<Candidate> fresh;
    std::vector<Candidate> rest;
    for (const Listed& entry : listed) {
        const PositionState* state = entry.state;
        if (!state->answered) {
            // Lower weights come first, so weak topics are asked before strong ones. A topic
            // without graded answers counts as 0.6. The rate is at most 1, so the 1.0 added for a
            // fixture puts it behind: a rate of 0.4 gives 0.4 for an ordinary hand and 1.4 for a
            // fixture.
            double rate = 0.6;
            if (const auto it = skill.find(entry.topic);
                it != skill.end() && (*it)["rate"].get<double>() >= 0.0)
                rate = (*it)["rate"].get<double>();
            fresh.push_back({ entry.value, nullptr,
                (member_flag(*entry.record, "fixture") ? 1.0 : 0.0) + rate, {} });
        } else if (is_due(*state, today)) {
            due.push_back({ state->latest_date(), state->first, entry.value });
        } else {
            rest.push_back({ entry.value, state, 0.0, state->latest_date() });
        }
    }
    // Due positions come oldest latest answer first, as in the review list.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.first < b.first;
    });
    // Shuffling first lets equal-weight questions come in a random order.
    for (std::size_t i = fresh.size(); i > 1; --i)
        std::swap(fresh[i - 1],
            fresh[static_cast<std::size_t>(rng_.integer(0, static_cast<std::int64_t>(i) - 1))]);
    // Must be stable, or the random order that the shuffle gave to equal weights would no longer
    // be guaranteed.
    std::stable_sort(fresh.begin(), fresh.end(),
        [](const Candidate& a, const Candidate& b) { return a.weight < b.weight; });
    // Answered positions that are not due return with the longest untouched first; equal dates
    // keep the order of the candidates.
    std::stable_sort(rest.begin(), rest.end(),
        [](const Candidate& a, const Candidate& b) { return a.date < b.date; });

    // At most two due positions lead, so reviews cannot crowd out new questions. With 3 due, 2
    // fresh, 2 others and a count of 5, the result is two due, two fresh and one other; the third
    // due one would come last.
    std::vector<const Json*> order;
    for (std::size_t i = 0; i < due.size() && i < 2; ++i)
        order.push_back(due[i].value);
    for (const Candidate& c : fresh)
        order.push_back(c.value);
    for (const Candidate& c : rest)
        order.push_back(c.value);
    for (std::size_t i = 2; i < due.size(); ++i)
        order.push_back(due[i].value);
    // Fewer usable candidates than `count` simply give a shorter result. The chosen candidates are
    // copied whole, so the result does not depend on the input.
    for (std::size_t i = 0; i < order.size() && i < count; ++i)
        result.push_back(*order[i]);
    return result;
}

Json TrainingStore::pick(const Json& candidates, std::string_view topic, std::size_t count)
{
    return pick(candidates, topic, count, local_date_today());
}

} // namespace tallowick
