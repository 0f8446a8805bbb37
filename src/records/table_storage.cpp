/*
 * Decides when a finished hand or the table file needs writing and tracks how each write ended.
 * Finished hands enter a queue and leave it when their write is reported as successful; the table
 * file is compared by a stamp of its state. Each kind of write has an asking half and a reporting
 * half, and the one-call versions run both around the actual write. After every hand handed out,
 * the report must follow, since no further hand is given until it does. The queue is also written
 * into the table file, so waiting hands survive a restart.
 */
#include "records/session.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/local_time.h"
#include "table/table_json.h"

namespace tallowick {

std::string TableStorage::restore_failed_text(std::string_view error)
{
    return fmt::format("无法恢复：{}。仍可新开练习桌或查看已完成的历史。", error);
}

// `hands_` is built from the member `data_`, not from the moved-from parameter, so `data_` must
// stay declared before it.
TableStorage::TableStorage(std::filesystem::path data_directory, bool smoke, bool capture)
    : data_(std::move(data_directory))
    , hands_(data_ / History::DIRECTORY)
    , smoke_(smoke)
    , capture_(capture)
{
}

std::filesystem::path TableStorage::session_path() const
{
    return data_ / Session::FILE_NAME;
}

void TableStorage::begin_session(std::string session_id)
{
    // The queue and the pending hand are left alone on purpose: hands of the previous table still
    // wait to be stored, and a write under way still has to be reported.
    session_id_ = std::move(session_id);
    saved_hand_ = -1;
    save_status_.clear();
    session_stamp_.clear();
    pending_stamp_.clear();
    session_save_error_ = false;
}

void TableStorage::resume_session(std::string session_id, int saved_hand, int current_hand)
{
    session_id_ = std::move(session_id);
    saved_hand_ = saved_hand;
    save_status_ = saved_hand == current_hand ? std::string(SAVED) : std::string();
    session_stamp_.clear();
    // With both stamps empty the next session_write produces a document even if the state is the
    // one just restored.
    pending_stamp_.clear();
    session_save_error_ = false;
}

void TableStorage::keep_unsaved(const Json& restored)
{
    const Json& list = member(restored, "unsaved");
    if (!list.is_array())
        return;
    for (const Json& entry : list) {
        // Hands already waiting count towards the limit too.
        if (unsaved_.size() == MAX_UNSAVED)
            break;
        const std::string session = member_text(entry, "session_id");
        const Json& record = member(entry, "record");
        const auto hand = integer_value(member(record, "hand"), 1, 100'000'000);
        // An entry is skipped when its id or hand number is malformed, when this session has
        // already stored the hand, or when it is queued already. Entries of other sessions are
        // taken as well. The replay comes last, so it runs just for entries that pass the simple
        // tests.
        if (!hand || session.empty() || session.size() > 80
            || session.find_first_not_of("0123456789-") != std::string::npos
            || (session == session_id_ && *hand <= saved_hand_) || waiting(session, int(*hand))
            || !History::replay(record).ok())
            continue;
        const int number = static_cast<int>(*hand);
        // File name and directory are worked out afresh and not read from the entry, so the table
        // file cannot direct a write elsewhere.
        unsaved_.push_back(
            { session, number, History::file_name(session, number), hands_, record });
    }
}

bool TableStorage::waiting(std::string_view session_id, int hand) const
{
    // Both parts must match, as the queue may hold the same hand number from two sessions.
    return std::any_of(unsaved_.begin(), unsaved_.end(), [&](const RecordWrite& write) {
        return write.session_id == session_id && write.hand == hand;
    });
}

Json TableStorage::unsaved_json() const
{
    Json list = Json::array();
    for (const RecordWrite& write : unsaved_)
        list.push_back({ { "session_id", write.session_id }, { "record", write.record } });
    return list;
}

std::optional<TableStorage::RecordWrite> TableStorage::record_write(
    const Table& table, const TableSettings& settings, std::time_t now)
{
    const std::optional<TableRecord> finished = table.completed_record();
    // A hand is queued once: after that `waiting` holds it back, and once it is stored
    // `saved_hand_` does.
    if (finished && finished->hand != saved_hand_ && !waiting(session_id_, finished->hand)) {
        if (smoke_) {
            save_status_ = TEST_MODE;
            saved_hand_ = finished->hand;
            return std::nullopt;
        }
        // Kept until its write is reported stored, so a failure outlives the next hand.
        if (unsaved_.size() < MAX_UNSAVED) {
            Json record = *finished;
            record["id"] = History::hand_id(record);
            record["difficulty"] = std::clamp(settings.default_level, 0, 2);
            record["bot_version"] = History::BOT_VERSION;
            record["opponents"] = Profiles::to_json(settings.opponents);
            record["opponent_changes"] = settings.opponent_changes;
            record["table_size"] = table.seat_count();
            record["saved_at"] = local_datetime_text(now);
            unsaved_.push_back(RecordWrite { session_id_, finished->hand,
                History::file_name(session_id_, finished->hand), hands_, std::move(record) });
        }
    }
    // One hand at a time, the oldest waiting one first, so they are stored in order.
    if (pending_hand_ >= 0 || unsaved_.empty())
        return std::nullopt;
    // The entry is copied out and stays at the front of the queue; record_written removes it on
    // success.
    pending_session_ = unsaved_.front().session_id;
    pending_hand_ = unsaved_.front().hand;
    return unsaved_.front();
}

void TableStorage::record_written(std::string_view session_id, int hand, std::error_code error)
{
    // Accepts just the hand handed out last, so a repeated or foreign report has no effect.
    if (session_id != pending_session_ || hand != pending_hand_)
        return;
    // Cleared on failure too. The hand is then still queued, and the next record_write hands it
    // out again.
    pending_hand_ = -1;
    if (!error)
        std::erase_if(unsaved_, [&](const RecordWrite& write) {
            return write.session_id == session_id && write.hand == hand;
        });
    // The status speaks of the table on screen; a hand of an earlier table only leaves the queue.
    if (session_id != session_id_)
        return;
    if (error) {
        save_status_ = SAVE_FAILED;
        return;
    }
    // The maximum keeps the number from moving backwards: a report for hand 5 leaves a saved hand
    // of 7 in place.
    saved_hand_ = std::max(saved_hand_, hand);
    // One success is not the whole story: while other hands wait, the status goes on reporting the
    // failure.
    save_status_ = unsaved_.empty() ? std::string(SAVED) : std::string(SAVE_FAILED);
}

std::optional<Json> TableStorage::save_record(
    const Table& table, const TableSettings& settings, std::time_t now)
{
    // This may be an older waiting hand and not the one just finished. Each call writes at most
    // one, so a backlog of three takes three calls.
    std::optional<RecordWrite> write = record_write(table, settings, now);
    if (!write)
        return std::nullopt;
    const std::error_code error = History::save(write->record, write->file_name, write->directory);
    // Reported on failure as well, otherwise the hand would stay pending and block the queue.
    record_written(write->session_id, write->hand, error);
    if (error)
        return std::nullopt;
    return std::move(write->record);
}

std::optional<TableStorage::SessionWrite> TableStorage::session_write(
    const Table* table, const TableSettings& settings)
{
    if (!enabled() || !table || table->phase() == Phase::Idle)
        return std::nullopt;
    // The stamp stands for the state of the file: session "17-3" at hand 12 with 9 events and
    // saved hand 11 gives "17-3:12:9:11", and two waiting hands add ":2". Settings are not part of
    // it, so a change there needs clear_stamp.
    std::string stamp = fmt::format(
        "{}:{}:{}:{}", session_id_, table->hand_number(), table->events().size(), saved_hand_);
    if (!unsaved_.empty())
        stamp += fmt::format(":{}", unsaved_.size());
    if (stamp == session_stamp_ || stamp == pending_stamp_)
        return std::nullopt;
    // Copied before the stamp is moved into the result, so that the same state is not handed out
    // twice while its write runs.
    pending_stamp_ = stamp;
    Json record = Session::record(*table, session_id_, saved_hand_, settings);
    if (!unsaved_.empty())
        record["unsaved"] = unsaved_json();
    return SessionWrite { std::move(stamp), data_, std::move(record) };
}

void TableStorage::session_written(const std::string& stamp, std::error_code error)
{
    // A report for another session (the table was replaced meanwhile) changes nothing.
    if (!stamp.starts_with(session_id_ + ":"))
        return;
    // A report for an older state leaves a newer pending stamp in place.
    if (stamp == pending_stamp_)
        pending_stamp_.clear();
    // Writes end in the order they were asked for, so the last report is the newest state.
    session_save_error_ = static_cast<bool>(error);
    // On failure the old stamp stays and the pending one is gone, so the same state is asked for
    // again.
    if (!error)
        session_stamp_ = stamp;
}

std::error_code TableStorage::save_session(const Table* table, const TableSettings& settings)
{
    std::optional<SessionWrite> write = session_write(table, settings);
    // An empty error covers both a successful write and no need to write.
    if (!write)
        return {};
    const std::error_code error = Session::write(write->record, write->directory);
    session_written(write->stamp, error);
    return error;
}

} // namespace tallowick
