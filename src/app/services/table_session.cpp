#include "app/services/table_session.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <fmt/format.h>

#include "app/services/preferences_service.h"
#include "app/services/storage_writer.h"
#include "records/history.h"
#include "table/player_names.h"

namespace tallowick::app {

namespace {

// The moment the program started, for the session id's microseconds.
const auto PROGRAM_START = std::chrono::steady_clock::now();

} // namespace

TableSession::TableSession(Options options, PreferencesService& prefs, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
    , smoke_(options.smoke)
    , seed_(options.seed)
    , timer_(options.timer ? std::move(options.timer) : std::make_unique<QtOneShotTimer>())
    , writer_(std::make_unique<StorageWriter>([this] {
        QMetaObject::invokeMethod(
            this, [this] { writes_done(); }, Qt::QueuedConnection);
    }))
    , storage_(options.data_dir, options.smoke || options.data_dir.empty(), options.capture)
{
    timer_->fired = [this] { step_computer(); };
}

TableSession::~TableSession() = default;

int TableSession::starting_bb() const
{
    return prefs_.starting_bb();
}

Profile TableSession::resolved(int seat) const
{
    return Profiles::resolve(prefs_.opponent_profiles(), seat, prefs_.difficulty());
}

std::vector<Profile> TableSession::snapshot() const
{
    return Profiles::snapshot(prefs_.opponent_profiles(), player_count_, prefs_.difficulty());
}

TableSettings TableSession::table_settings() const
{
    TableSettings settings;
    settings.starting_bb = prefs_.starting_bb();
    settings.opponents = snapshot();
    settings.opponent_changes = opponent_changes_;
    settings.configured = prefs_.opponent_profiles();
    settings.default_level = prefs_.difficulty();
    return settings;
}

void TableSession::apply_names()
{
    if (!game_)
        return;
    for (int seat = 1; seat < game_->seat_count(); ++seat)
        game_->set_seat_name(seat,
            prefs_.seat_names()[static_cast<std::size_t>(std::min(seat, PlayerNames::SLOTS) - 1)]);
}

void TableSession::rebuild_bots()
{
    bots_.clear();
    if (!game_)
        return;
    for (int seat = 1; seat < game_->seat_count(); ++seat) {
        const Profile profile = resolved(seat);
        const std::int64_t seed = seed_ < 0 ? -1 : seed_ * 31 + tables_started_ * 7 + seat;
        auto [it, inserted] = bots_.try_emplace(seat, seed, profile.aggression, profile.difficulty);
        it->second.label_seat(*game_, seat);
    }
}

bool TableSession::seat0_to_act() const
{
    return game_ && game_->actor() == 0 && game_->phase() != Phase::Complete;
}

std::string TableSession::action_stamp() const
{
    return fmt::format("{}:{}:{}:{}", storage_.session_id(), game_ ? game_->hand_number() : 0,
        game_ ? game_->events().size() : 0, game_ ? game_->actor() : -1);
}

void TableSession::start_table(int count)
{
    stop_computer();
    const int seats = std::clamp(count, 2, Table::MAX_SEATS);
    player_count_ = seats;
    prefs_.set_players(seats);
    paused_ = false;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - PROGRAM_START)
                            .count();
    storage_.begin_session(History::session_id(std::time(nullptr), micros));
    const std::int64_t seed = seed_ < 0 ? -1 : seed_ + 7919 * tables_started_;
    ++tables_started_;
    game_.emplace(std::vector<Chips>(static_cast<std::size_t>(seats), prefs_.starting_bb() * 10LL),
        5, 10, seed);
    rebuild_bots();
    apply_names();
    emit decision_reset();
    session_file_ = storage_.enabled();
    emit table_starting();
    next_hand();
}

void TableSession::next_hand()
{
    if (!game_ || paused_ || covered())
        return;
    error_ = game_->start_hand();
    opponent_changes_ = { OpponentChange { 0, snapshot() } };
    storage_.clear_save_status();
    emit decision_reset();
    note_change();
    schedule_computer();
}

void TableSession::act(int seat, const std::string& action, Chips amount)
{
    error_ = game_->act(seat, action, amount);
    note_change();
}

void TableSession::step_computer()
{
    if (!game_ || paused_ || covered() || game_->phase() == Phase::Complete || game_->actor() <= 0)
        return;
    const int actor = game_->actor();
    const auto bot = bots_.find(actor);
    LocalBot& policy = bot == bots_.end() ? default_bot_ : bot->second;
    const auto choice = policy.choose(game_->view_for(actor));
    const std::string error = choice
        ? game_->act(actor, action_name(choice->action), choice->amount)
        : std::string("没有可选行动");
    if (!error.empty()) {
        error_ = "电脑操作失败：" + error;
        note_change();
        return;
    }
    note_change();
    schedule_computer();
}

void TableSession::toggle_pause()
{
    if (covered() || !game_)
        return;
    paused_ = !paused_;
    stop_computer();
    note_change();
    schedule_computer();
}

void TableSession::pause_for_focus_loss()
{
    paused_ = true;
    stop_computer();
}

TableSession::SavedTable TableSession::check_saved_table()
{
    SavedTable saved;
    session_file_ = storage_.enabled() && std::filesystem::exists(storage_.session_path());
    saved.exists = session_file_;
    if (!session_file_)
        return saved;
    const ReplayResult restored = Session::restore(storage_.session_path());
    saved.possible = restored.ok();
    if (!restored.ok()) {
        saved.text = TableStorage::restore_failed_text(restored.error);
        return saved;
    }
    const Table& table = *restored.game;
    saved.text = fmt::format("上次的 {} 人桌停在第 {} 手，筹码与对手设置都已保存。"
                             "\n恢复后先暂停，点“继续”接着打。",
        table.seat_count(), table.hand_number());
    return saved;
}

std::string TableSession::resume()
{
    ReplayResult restored = Session::restore(storage_.session_path());
    if (!restored.ok())
        return TableStorage::restore_failed_text(restored.error);
    stop_computer();
    game_ = std::move(restored.game);
    const Json& record = restored.record;
    for (int seat = 1; seat < game_->seat_count() && seat <= PlayerNames::SLOTS; ++seat)
        prefs_.set_seat_name(seat - 1, game_->seat(seat).name);
    if (record.contains("opponent_settings")) {
        prefs_.set_opponents(Profiles::normalize(record["opponent_settings"]["profiles"]),
            static_cast<int>(
                integer_value(record["opponent_settings"]["difficulty"], 0, 2).value_or(1)));
    } else if (record.contains("opponents")) {
        std::vector<Profile> stored = Profiles::normalize(record["opponents"]);
        stored.resize(static_cast<std::size_t>(game_->seat_count() - 1));
        prefs_.set_opponents(Profiles::normalize(stored), prefs_.difficulty());
    }
    opponent_changes_.clear();
    for (const Json& change : record["opponent_changes"]) {
        std::vector<Profile> profiles;
        for (const Json& entry : change["profiles"])
            profiles.push_back(Profiles::from_json(entry));
        opponent_changes_.push_back(OpponentChange {
            static_cast<int>(integer_value(change["event"], 0, 1 << 20).value_or(0)), profiles });
    }
    player_count_ = game_->seat_count();
    prefs_.set_starting_bb(static_cast<int>(
        integer_value(record["starting_bb"], 15, 200).value_or(PreferencesService::DEFAULT_DEPTH)));
    storage_.resume_session(record["session_id"].get<std::string>(),
        static_cast<int>(integer_value(record["saved_hand"], -1, 1 << 30).value_or(-1)),
        game_->hand_number());
    storage_.keep_unsaved(record);
    emit decision_reset();
    rebuild_bots();
    apply_names();
    paused_ = true;
    emit table_starting();
    note_change();
    prefs_.save();
    return {};
}

bool TableSession::can_resume() const
{
    return !game_ && storage_.enabled() && std::filesystem::exists(storage_.session_path());
}

void TableSession::apply_opponents()
{
    for (auto& [seat, bot] : bots_) {
        const Profile profile = resolved(seat);
        bot.difficulty = profile.difficulty;
        bot.style = profile.aggression;
        bot.label_seat(*game_, seat);
    }
    apply_names();
    if (!game_)
        return;
    // The computers play on with the new settings from this point of the hand.
    const std::vector<Profile> now = snapshot();
    if (game_->phase() != Phase::Complete
        && (opponent_changes_.empty() || opponent_changes_.back().profiles != now)) {
        const OpponentChange change { static_cast<int>(game_->events().size()), now };
        if (!opponent_changes_.empty() && opponent_changes_.back().event == change.event)
            opponent_changes_.back() = change;
        else
            opponent_changes_.push_back(change);
    }
    storage_.clear_stamp();
}

void TableSession::stop_computer()
{
    timer_->stop();
}

void TableSession::schedule_computer()
{
    timer_->stop();
    if (smoke_ || !game_ || paused_ || covered())
        return;
    if (game_->phase() == Phase::Complete || game_->actor() <= 0)
        return;
    const Preferences& prefs = prefs_.prefs();
    const bool fast = game_->seat(0).folded && prefs.fast_fold_enabled;
    const double delay = fast
        ? FAST_FOLD_DELAY
        : SPEEDS[static_cast<std::size_t>(std::clamp(prefs.speed_index, 0, 2))];
    timer_->start(static_cast<int>(delay * 1000 + 0.5));
}

void TableSession::note_change()
{
    save_changes();
    emit changed();
}

void TableSession::save_changes()
{
    if (!game_)
        return;
    const TableSettings settings = table_settings();
    // Hands still waiting after a failure are retried even when the table has moved on.
    if (std::optional<TableStorage::RecordWrite> record = storage_.record_write(*game_, settings))
        writer_->submit(std::move(*record));
    collect_writes();
    if (std::optional<TableStorage::SessionWrite> write = storage_.session_write(&*game_, settings))
        writer_->submit(std::move(*write));
}

void TableSession::save_and_flush()
{
    stop_computer();
    if (game_)
        if (std::optional<TableStorage::SessionWrite> write
            = storage_.session_write(&*game_, table_settings()))
            writer_->submit(std::move(*write));
    writer_->flush();
    collect_writes();
}

bool TableSession::collect_writes()
{
    bool stored_hand = false;
    for (const StorageWriter::Result& result : writer_->take_results()) {
        if (result.record) {
            storage_.record_written(result.session_id, result.hand, result.error);
            stored_hand = stored_hand || !result.error;
        } else {
            storage_.session_written(result.stamp, result.error);
        }
    }
    return stored_hand;
}

void TableSession::writes_done()
{
    // A stored hand changes what the table file says about it, and lets the next waiting one go.
    if (collect_writes() && game_) {
        const TableSettings settings = table_settings();
        if (std::optional<TableStorage::RecordWrite> record
            = storage_.record_write(*game_, settings))
            writer_->submit(std::move(*record));
        if (std::optional<TableStorage::SessionWrite> write
            = storage_.session_write(&*game_, settings))
            writer_->submit(std::move(*write));
    }
    // A failure (or the end of one) shows at once; the next change retries.
    emit storage_changed();
}

} // namespace tallowick::app
