#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/json_util.h"
#include "table/table.h"

namespace tallowick {

// What reading one history file gives: the record document, or a fixed Chinese error text.
struct LoadedRecord {
    Json record;
    std::string error;

    bool ok() const { return error.empty(); }
};

// One step of a replayed hand as the review and training screens show it. An event frame
// carries the event the table recorded and seat 0's view just after it, with no actor and no
// legal set. A decision frame stands before every stored action: it names the seat to act and
// carries seat 0's view at that moment, actor and legal set intact.
struct Frame {
    bool decision = false;
    int decision_seat = -1; // decision frames: the seat to act
    Event event; // event frames: the recorded event
    View view;
};

// {"event": …, "view": …, "decision": …}; a decision frame's event is {"kind": "decision",
// "seat": n}.
void to_json(Json& out, const Frame& frame);

// The outcome of a replay: either `error` or the frames, the given record, seat 0's net result,
// seat 0's final view and the rebuilt table, left where the record ends.
struct ReplayResult {
    std::string error;
    std::vector<Frame> frames;
    Json record;
    Chips net = 0;
    View final;
    std::optional<Table> game;

    ReplayResult() = default;
    ReplayResult(const ReplayResult&) = default;
    ReplayResult(ReplayResult&&) = default;
    ReplayResult& operator=(const ReplayResult&) = default;
    ReplayResult& operator=(ReplayResult&&) = default;
    // The record is freed through `release`: a replay's caller is most often done with it here.
    ~ReplayResult() { release(record); }

    static ReplayResult failed(std::string text)
    {
        ReplayResult result;
        result.error = std::move(text);
        return result;
    }
    bool ok() const { return error.empty(); }
};

// Stored hands: one JSON file per finished hand, a short stable identifier per hand and the
// replay that both validates a record and rebuilds its frames. A record is accepted only when
// the rules, re-run from its deck and actions, reproduce exactly its events and its result.
struct History {
    // The history directory inside the per-user data directory.
    static constexpr std::string_view DIRECTORY = "hands";
    // The largest history file that is read; it bounds the work for a damaged or hostile file.
    static constexpr std::size_t MAX_BYTES = 3 * 1024 * 1024;
    static constexpr int MAX_EVENTS = 1000;
    // What read_record says of a file over MAX_BYTES, and what a refused oversized save shows.
    static constexpr std::string_view TOO_LARGE_TEXT = "牌局文件过大";
    // Version tag of the opponent policy stored with every hand.
    static constexpr std::string_view BOT_VERSION = "opponent-5";

    // "TW-" and 16 upper-case hex digits of the SHA-256 of the hand's identity (hand number,
    // button, blinds, starting stacks, deck), or "待校验" when stacks or deck are not lists.
    // Numbers are taken as integers, so a live record and the same record read back from JSON
    // (where every number may be a real) get the same identifier.
    static std::string hand_id(const Json& record);

    // Writes the record as `directory`/`filename` through the atomic writer, creating the
    // directory when missing (durably). `filename` must be a bare name ending in ".json". A
    // record whose text is larger than MAX_BYTES is refused with `file_too_large` (see
    // TOO_LARGE_TEXT), as read_record would refuse the file. A history file, once written, is
    // never replaced: when the name is taken, storing the same hand with the same outcome
    // succeeds without writing and anything else is refused with std::errc::file_exists.
    static std::error_code save(
        const Json& record, std::string_view filename, const std::filesystem::path& directory);

    // Whether two records are the same hand (identifier) played the same way (events and
    // result), whatever numbers' types and the other keys say.
    static bool same_outcome(const Json& first, const Json& second);

    // Whether history file `first` is listed before `second` newest first. Names are compared by
    // the fields they are made of (see file_name): start time, then the session's microseconds,
    // then the hand number, each as a number, so hand 10000 follows 9999 and a session id of
    // another length sorts by its value. Equal fields and names that do not parse fall back to
    // descending text order; names that do not parse come after all that do.
    static bool newer(std::string_view first, std::string_view second);
    // Whether each name is newer than the next or level with it (std::is_sorted by newer),
    // parsing each name once.
    static bool newest_first(std::span<const std::string_view> names);

    // Every ".json" name in the directory (leftover temporary files end in ".tmp" and hidden
    // names start with "."; neither is listed), newest first (see newer); a missing directory gives
    // an empty list. A folder that cannot be listed (no permission, a file in its place, a failing
    // read) sets `error` and gives an empty list, so no caller mistakes it for a folder without
    // hands.
    static std::vector<std::string> files(
        const std::filesystem::path& directory, std::error_code& error);
    // The same for callers that only look at what was stored: a listing error gives nothing.
    static std::vector<std::string> files(const std::filesystem::path& directory);

    // "无法读取牌局文件", "牌局文件过大" (checked before any parsing) or "记录格式损坏" (not
    // JSON, nested too deeply, or not an object), else the document.
    static LoadedRecord read_record(const std::filesystem::path& path);

    // The integer test every reader of stored numbers uses (see is_integer).
    static bool _integer(const Json& value, std::int64_t low, std::int64_t high);

    // Re-runs the record through a fresh table and checks it against the stored events and
    // result. Keys it does not know are ignored. With `require_complete` false an unfinished hand
    // is accepted and the returned table stands at its next decision. The result keeps the
    // record: a caller done with its own moves it in, and nothing is copied.
    static ReplayResult replay(Json record, bool require_complete = true);

    // The table session id: seconds since the epoch, "-", microseconds since program start.
    static std::string session_id(std::int64_t unix_seconds, std::int64_t program_micros);
    // The history file name of one hand: session id, "-", the hand number in four digits.
    static std::string file_name(std::string_view session_id, int hand);
};

} // namespace tallowick
