#include "records/session.h"

#include <fmt/core.h>

#include "base/local_time.h"
#include "table/table_json.h"

namespace tallowick {

std::string TableStorage::restore_failed_text(std::string_view error)
{
    return fmt::format("无法恢复：{}。仍可新开练习桌或查看已完成的历史。", error);
}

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
    session_id_ = std::move(session_id);
    saved_hand_ = -1;
    pending_hand_ = -1;
    save_status_.clear();
    session_stamp_.clear();
    pending_stamp_.clear();
    session_save_error_ = false;
}

void TableStorage::resume_session(std::string session_id, int saved_hand, int current_hand)
{
    session_id_ = std::move(session_id);
    saved_hand_ = saved_hand;
    pending_hand_ = -1;
    save_status_ = saved_hand == current_hand ? std::string(SAVED) : std::string();
    session_stamp_.clear();
    pending_stamp_.clear();
    session_save_error_ = false;
}

std::optional<TableStorage::RecordWrite> TableStorage::record_write(
    const Table& table, const TableSettings& settings, std::time_t now)
{
    const std::optional<TableRecord> finished = table.completed_record();
    if (!finished || finished->hand == saved_hand_ || finished->hand == pending_hand_)
        return std::nullopt;
    if (smoke_) {
        save_status_ = TEST_MODE;
        saved_hand_ = finished->hand;
        return std::nullopt;
    }
    Json record = *finished;
    record["id"] = History::hand_id(record);
    record["difficulty"] = std::clamp(settings.default_level, 0, 2);
    record["bot_version"] = History::BOT_VERSION;
    record["opponents"] = Profiles::to_json(settings.opponents);
    record["opponent_changes"] = settings.opponent_changes;
    record["table_size"] = table.seat_count();
    record["saved_at"] = local_datetime_text(now);
    pending_hand_ = finished->hand;
    return RecordWrite { session_id_, finished->hand,
        History::file_name(session_id_, finished->hand), hands_, std::move(record) };
}

void TableStorage::record_written(std::string_view session_id, int hand, std::error_code error)
{
    if (session_id != session_id_)
        return;
    if (hand == pending_hand_)
        pending_hand_ = -1;
    if (error) {
        save_status_ = SAVE_FAILED;
        return;
    }
    saved_hand_ = hand;
    save_status_ = SAVED;
}

std::optional<Json> TableStorage::save_record(
    const Table& table, const TableSettings& settings, std::time_t now)
{
    std::optional<RecordWrite> write = record_write(table, settings, now);
    if (!write)
        return std::nullopt;
    const std::error_code error = History::save(write->record, write->file_name, write->directory);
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
    std::string stamp = fmt::format(
        "{}:{}:{}:{}", session_id_, table->hand_number(), table->events().size(), saved_hand_);
    if (stamp == session_stamp_ || stamp == pending_stamp_)
        return std::nullopt;
    pending_stamp_ = stamp;
    return SessionWrite { std::move(stamp), data_,
        Session::record(*table, session_id_, saved_hand_, settings) };
}

void TableStorage::session_written(const std::string& stamp, std::error_code error)
{
    // A report for another session (the table was replaced meanwhile) changes nothing.
    if (!stamp.starts_with(session_id_ + ":"))
        return;
    if (stamp == pending_stamp_)
        pending_stamp_.clear();
    // Writes end in the order they were asked for, so the last report is the newest state.
    session_save_error_ = static_cast<bool>(error);
    if (!error)
        session_stamp_ = stamp;
}

std::error_code TableStorage::save_session(const Table* table, const TableSettings& settings)
{
    std::optional<SessionWrite> write = session_write(table, settings);
    if (!write)
        return {};
    const std::error_code error = Session::write(write->record, write->directory);
    session_written(write->stamp, error);
    return error;
}

} // namespace tallowick
