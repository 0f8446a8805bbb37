#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "records/history.h"
#include "records/opponent_profiles.h"
#include "table/table.h"

namespace tallowick {

// From the `event`-th entry of a hand's event list on, the computer seats played with
// `profiles` (a snapshot of seats 1..n−1).
struct OpponentChange {
    int event = 0;
    std::vector<Profile> profiles;

    bool operator==(const OpponentChange&) const = default;
};

void to_json(Json& out, const OpponentChange& change);

// What the controller knows about the running table beyond the table itself, stored with each
// finished hand and in the table file.
struct TableSettings {
    int starting_bb = 100; // starting depth in big blinds, one of DEPTHS
    std::vector<Profile> opponents; // resolved profiles of seats 1..n−1
    std::vector<OpponentChange> opponent_changes; // the current hand's changes, first at event 0
    std::vector<Profile> configured; // the eight configured slots; empty: not stored
    int default_level = 1;
};

// The table file: a record of the hand in progress (or the last one completed) plus what is
// needed to go on playing, restored through the validating replay.
struct Session {
    static constexpr std::string_view FILE_NAME = "session.json";
    // The file's document: the table's record plus the session fields.
    static Json record(const Table& table, std::string_view session_id, int saved_hand,
        const TableSettings& settings);

    // Writes `directory`/session.json through the atomic writer (replacing the previous one),
    // creating the directory when missing.
    static std::error_code save(const Table& table, std::string_view session_id, int saved_hand,
        const TableSettings& settings, const std::filesystem::path& directory);
    static std::error_code write(const Json& record, const std::filesystem::path& directory);

    // Reads, checks and replays the file without requiring a finished hand. On success `record`
    // holds the file's document with the opponent fields cleaned and `game` stands at the next
    // decision of the interrupted hand, or at the end of a completed one.
    //
    // The hand may already be in the history beside the file (`hands/`) although the file does
    // not say so: a kill between storing the finished hand and rewriting this file leaves it
    // behind the stored hand. Playing on from there could end the hand differently, so the
    // stored outcome is taken instead: `game` stands at the end of the stored hand (its stacks
    // are the next hand's), `record` holds its events, result and opponent changes, and
    // `saved_hand` says that this hand is stored.
    static ReplayResult restore(const std::filesystem::path& path);
};

// The controller's storage unit: decides when finished hands and the table file are written and
// keeps the texts that report it. Writes are retried by the next call after a failure.
class TableStorage {
public:
    static constexpr std::string_view SAVED = "记录已保存";
    static constexpr std::string_view SAVE_FAILED = "保存失败 · 请检查存储空间；返回此页会重试";
    static constexpr std::string_view TEST_MODE = "测试模式";
    // Appended to the turn label, and shown on the home status, while the table file fails.
    static constexpr std::string_view TURN_SESSION_FAILED = " · 当前进度保存失败，请检查存储空间";
    static constexpr std::string_view HOME_SESSION_FAILED = "当前牌桌保存失败，请检查存储空间。";

    // The home status after a failed restore.
    static std::string restore_failed_text(std::string_view error);

    // `smoke` is the headless run (or a headless display), `capture` the screenshot run.
    TableStorage(std::filesystem::path data_directory, bool smoke, bool capture);

    // False in smoke and capture runs: no table file is written or offered for resuming.
    bool enabled() const { return !smoke_ && !capture_; }

    const std::filesystem::path& hands_directory() const { return hands_; }
    std::filesystem::path session_path() const;

    // A new table: a new session id, nothing saved yet, no status, no stamp.
    void begin_session(std::string session_id);
    // A resumed table: the stored id and saved hand; the hand counts as stored when the saved
    // hand is the table's current one.
    void resume_session(std::string session_id, int saved_hand, int current_hand);
    // Forces the next save_session to write, e.g. after settings were applied.
    void clear_stamp()
    {
        session_stamp_.clear();
        pending_stamp_.clear();
    }

    // Stores the table's finished hand once per hand number. Returns the record written (for the
    // training store's suggestions), or nothing when there was nothing to write, it was a smoke
    // run or the write failed (the status then says so and the next call retries).
    std::optional<Json> save_record(
        const Table& table, const TableSettings& settings, std::time_t now = std::time(nullptr));

    // The same store in two halves, for a writer away from the caller's thread: `record_write`
    // gives the file to write (nothing when save_record would not write, or while that hand is
    // already being written; a smoke run is marked stored at once), `record_written` takes how
    // the write ended and sets the saved hand and the status. A failed hand is asked for again.
    struct RecordWrite {
        std::string session_id;
        int hand = 0;
        std::string file_name;
        std::filesystem::path directory;
        Json record;
    };
    // Finished hands that could not be stored wait, in memory and in the table file, and are
    // handed out again, oldest first and one at a time, before any later hand; neither the table
    // moving on nor a new table drops them. At most MAX_UNSAVED wait: a hand finished beyond
    // that is not kept.
    std::optional<RecordWrite> record_write(
        const Table& table, const TableSettings& settings, std::time_t now = std::time(nullptr));
    // A report for another session (the table was replaced meanwhile) changes nothing.
    void record_written(std::string_view session_id, int hand, std::error_code error);

    static constexpr std::size_t MAX_UNSAVED = 32;
    // The finished hands of this session not yet stored, oldest first.
    const std::vector<RecordWrite>& unsaved() const { return unsaved_; }
    // After resume_session: takes the hands the restored table file lists under "unsaved"
    // as waiting. Only entries of this session with the history file name of their hand number
    // and a record that replays as a finished hand count; anything else is dropped, and at most
    // MAX_UNSAVED are taken.
    void keep_unsaved(const Json& restored);

    // Rewrites the table file unless storage is disabled, there is no table, no hand has started
    // or nothing changed since the last successful write. Returns the write's error, if any.
    std::error_code save_session(const Table* table, const TableSettings& settings);

    // The same save in two halves, for a writer that runs away from the caller's thread:
    // `session_write` gives the document to write (nothing when save_session would not write,
    // or when that very state is already being written), `session_written` takes how the write
    // ended. A failed write is asked for again by the next call.
    struct SessionWrite {
        std::string stamp;
        std::filesystem::path directory;
        Json record;
    };
    std::optional<SessionWrite> session_write(const Table* table, const TableSettings& settings);
    void session_written(const std::string& stamp, std::error_code error);

    const std::string& session_id() const { return session_id_; }
    int saved_hand() const { return saved_hand_; }
    const std::string& save_status() const { return save_status_; }
    void clear_save_status() { save_status_.clear(); }
    const std::string& session_stamp() const { return session_stamp_; }
    bool session_save_error() const { return session_save_error_; }

private:
    bool waiting(std::string_view session_id, int hand) const;
    Json unsaved_json() const;

    std::filesystem::path data_;
    std::filesystem::path hands_;
    bool smoke_;
    bool capture_;
    std::string session_id_;
    int saved_hand_ = -1;
    std::string save_status_;
    std::string session_stamp_;
    std::string pending_stamp_; // handed out by session_write, not yet reported
    std::string pending_session_; // the session of the hand handed out by record_write
    int pending_hand_ = -1; // handed out by record_write, not yet reported
    std::vector<RecordWrite> unsaved_; // finished, not yet stored, oldest first
    bool session_save_error_ = false;
};

} // namespace tallowick
