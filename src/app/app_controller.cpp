#include "app/app_controller.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>

#include "app/cue_player.h"
#include "app/input_mode.h"
#include "app/storage_writer.h"
#include "app/table_texts.h"
#include "table/event_log.h"
#include "table/player_names.h"
#include "table/table_json.h"
#include "ui/style.h"

namespace tallowick::app {

namespace {

// The moment the program started, for the session id's microseconds.
const auto PROGRAM_START = std::chrono::steady_clock::now();

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

const std::string SETTINGS_FAILED = "设置保存失败，请检查存储空间";

} // namespace

AppController::AppController(Options options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
    , timer_(options_.timer ? std::move(options_.timer) : std::make_unique<QtOneShotTimer>())
    , cues_(std::make_unique<CuePlayer>())
    , writer_(std::make_unique<StorageWriter>([this] {
        QMetaObject::invokeMethod(
            this, [this] { writes_done(); }, Qt::QueuedConnection);
    }))
    , table_model_(new ui::TableModel(this))
    , storage_(options_.data_dir, options_.smoke || options_.data_dir.empty(), options_.capture)
    , prefs_path_(options_.data_dir / Preferences::FILE_NAME)
    , opponent_profiles_(Profiles::fresh())
    , seat_names_(PlayerNames::normalize(Json()))
{
    timer_->fired = [this] { step_computer(); };
    // Start-up, in order: the modal stack and the storage unit exist (members); the retired
    // files of older versions go; preferences are read and applied.
    if (!options_.smoke && !options_.capture && !options_.data_dir.empty()) {
        std::error_code ignored;
        for (const char* retired : { "ai/companions.json", "ai/credentials.bin", "ai/arena.json" })
            std::filesystem::remove(options_.data_dir / retired, ignored);
        load_preferences();
    }
    table_model_->set_effects(!options_.smoke && !options_.capture);
    apply_preferences();
    bet_.clear();
    build_modal_stack();
    screen_ = { { "header", QStringLiteral("德州扑克练习室") }, { "header_tip", QString() },
        { "turn", QStringLiteral("选择桌型，开始练习") }, { "paused", false },
        { "pause_text", QStringLiteral("暂停") }, { "pause_glyph", QStringLiteral("pause") },
        { "explanation", QString() }, { "log", QString() } };
    update_controls(View {});
    update_amount();
    update_lobby();
}

AppController::~AppController() = default;

// ---------------------------------------------------------------------------------------------
// Preferences

void AppController::load_preferences()
{
    const Json values = Preferences::load_values(prefs_path_, false);
    prefs_.load(values);
    selected_count_ = last_table_count_
        = static_cast<int>(integer_value(values["players"], 2, Table::MAX_SEATS).value_or(2));
    starting_bb_ = selected_depth_
        = static_cast<int>(integer_value(values["depth"], 15, 200).value_or(DEFAULT_DEPTH));
    difficulty_ = static_cast<int>(integer_value(values["difficulty"], 0, 2).value_or(1));
    opponent_profiles_ = Profiles::normalize(values["opponents"]);
    seat_names_ = PlayerNames::normalize(values["seat_names"]);
}

void AppController::save_preferences()
{
    if (options_.smoke || options_.capture || options_.data_dir.empty())
        return;
    Json values = _settings_values();
    values["players"] = last_table_count_;
    values["depth"] = starting_bb_;
    std::error_code error;
    std::filesystem::create_directories(options_.data_dir, error);
    const std::string before = settings_status_;
    settings_status_ = Preferences::save_values(values, prefs_path_) ? SETTINGS_FAILED : "";
    // The texts that carry the failure show it (or drop it) at once.
    if (settings_status_ != before) {
        update_lobby();
        _refresh();
    }
}

void AppController::apply_preferences()
{
    ui::Style::instance()->set_text_size(prefs_.text_size);
    ui::Style::instance()->set_motion(
        prefs_.motion && prefs_.performance_mode == 0 && !options_.smoke && !options_.capture);
    table_model_->set_preferences(prefs_.felt_theme, prefs_.four_color, prefs_.motion);
    cues_->configure(prefs_.sound_level, prefs_.haptics_enabled);
    bet_.set_use_bb(prefs_.use_bb);
}

Json AppController::_settings_values() const
{
    Json values = prefs_.values();
    values["difficulty"] = difficulty_;
    values["opponents"] = Profiles::to_json(opponent_profiles_);
    values["seat_names"] = seat_names_;
    return values;
}

bool AppController::_apply_settings(const Json& values)
{
    apply_amount_field();
    Preferences next = prefs_;
    if (!next.assign(values))
        return false;
    prefs_ = next;
    apply_preferences();
    if (values.contains("difficulty"))
        difficulty_ = static_cast<int>(integer_value(values["difficulty"], 0, 2).value_or(1));
    if (values.contains("opponents"))
        opponent_profiles_ = Profiles::normalize(values["opponents"]);
    if (values.contains("seat_names"))
        seat_names_ = PlayerNames::normalize(values["seat_names"]);
    for (auto& [seat, bot] : bots_) {
        const Profile profile = resolved(seat);
        bot.difficulty = profile.difficulty;
        bot.style = profile.aggression;
        game_->set_seat_style(seat, bot.style_name());
    }
    apply_names();
    if (game_) {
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
    emit settings_changed();
    update_lobby();
    _refresh();
    save_preferences();
    return true;
}

QVariantMap AppController::settings() const
{
    return { { "unit", prefs_.use_bb ? 1 : 0 }, { "speed", prefs_.speed_index },
        { "fast_fold", prefs_.fast_fold_enabled } };
}

// ---------------------------------------------------------------------------------------------
// The table

Profile AppController::resolved(int seat) const
{
    return Profiles::resolve(opponent_profiles_, seat, difficulty_);
}

std::vector<Profile> AppController::snapshot() const
{
    return Profiles::snapshot(opponent_profiles_, player_count_, difficulty_);
}

TableSettings AppController::table_settings() const
{
    TableSettings settings;
    settings.starting_bb = starting_bb_;
    settings.opponents = snapshot();
    settings.opponent_changes = opponent_changes_;
    settings.configured = opponent_profiles_;
    settings.default_level = difficulty_;
    return settings;
}

void AppController::apply_names()
{
    if (!game_)
        return;
    for (int seat = 1; seat < game_->seat_count(); ++seat)
        game_->set_seat_name(
            seat, seat_names_[static_cast<std::size_t>(std::min(seat, PlayerNames::SLOTS) - 1)]);
}

void AppController::rebuild_bots()
{
    bots_.clear();
    if (!game_)
        return;
    for (int seat = 1; seat < game_->seat_count(); ++seat) {
        const Profile profile = resolved(seat);
        const std::int64_t seed
            = options_.seed < 0 ? -1 : options_.seed * 31 + tables_started_ * 7 + seat;
        auto [it, inserted] = bots_.try_emplace(seat, seed, profile.aggression, profile.difficulty);
        game_->set_seat_style(seat, it->second.style_name());
    }
}

void AppController::_start_table(int count)
{
    stop_computer();
    const int seats = std::clamp(count, 2, Table::MAX_SEATS);
    player_count_ = last_table_count_ = selected_count_ = seats;
    paused_ = false;
    lobby_open_ = false;
    resume_open_ = false;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - PROGRAM_START)
                            .count();
    storage_.begin_session(History::session_id(std::time(nullptr), micros));
    const std::int64_t seed = options_.seed < 0 ? -1 : options_.seed + 7919 * tables_started_;
    ++tables_started_;
    game_.emplace(
        std::vector<Chips>(static_cast<std::size_t>(seats), starting_bb_ * 10LL), 5, 10, seed);
    rebuild_bots();
    apply_names();
    bet_.clear_key();
    session_file_ = storage_.enabled();
    refocus();
    _next_hand();
}

void AppController::_next_hand()
{
    if (!game_ || paused_ || modal_open())
        return;
    if (game_->phase() == Phase::Complete && needs_refill(game_->view_for(0))) {
        const int count = player_count_;
        request_confirmation(QStringLiteral("补码重开本桌？"),
            qs(fmt::format("所有座位将恢复为 {} BB，重新开始 {} 人练习桌。已完成的历史牌局会保留。",
                starting_bb_, count)),
            QStringLiteral("补码并重开"), [this, count] { _start_table(count); });
        return;
    }
    turn_error_ = game_->start_hand();
    opponent_changes_ = { OpponentChange { 0, snapshot() } };
    storage_.clear_save_status();
    bet_.clear_key();
    _refresh();
    schedule_computer();
}

bool AppController::seat0_to_act() const
{
    return game_ && game_->actor() == 0 && game_->phase() != Phase::Complete;
}

std::string AppController::action_stamp() const
{
    return fmt::format("{}:{}:{}:{}", storage_.session_id(), game_ ? game_->hand_number() : 0,
        game_ ? game_->events().size() : 0, game_ ? game_->actor() : -1);
}

void AppController::_human_action(const QString& requested, qint64 amount, bool confirmed)
{
    if (!seat0_to_act() || paused_ || (modal_open() && top_modal() != QLatin1String("bet")))
        return;
    const Legal legal = game_->legal_actions(0);
    const Seat& me = game_->seat(0);
    std::string action = requested.toStdString();
    if (action == "check_call")
        action = legal.check ? "check" : "call";
    const bool commits = action == "all_in"
        || (action == "raise" && amount == me.street_bet + me.stack)
        || (action == "call" && legal.call_amount == me.stack);
    if (prefs_.confirm_all_in && commits && !confirmed) {
        const std::string stamp = action_stamp();
        const QString again = requested;
        request_confirmation(QStringLiteral("投入全部剩余筹码？"),
            qs(fmt::format("本次将投入 {}，本轮总额为 {}。确认后不能撤回；可在设置中关闭全押确认。",
                money(me.stack, game_->big_blind(), prefs_.use_bb),
                money(me.street_bet + me.stack, game_->big_blind(), prefs_.use_bb))),
            QStringLiteral("确认全押"), [this, stamp, again, amount] {
                if (action_stamp() == stamp)
                    _human_action(again, amount, true);
            });
        return;
    }
    close_bet_sheet();
    turn_error_ = game_->act(0, action, amount);
    _refresh();
    schedule_computer();
}

void AppController::close_bet_sheet()
{
    if (sheet_ != Sheet::Bet)
        return;
    sheet_ = Sheet::None;
    refocus();
}

void AppController::_submit_raise()
{
    if (!seat0_to_act())
        return;
    apply_amount_field();
    const Chips total = bet_.selected_raise();
    close_bet_sheet();
    _human_action(QStringLiteral("raise"), total);
}

void AppController::_submit_all_in()
{
    if (!seat0_to_act())
        return;
    close_bet_sheet();
    _human_action(QStringLiteral("all_in"));
}

void AppController::stop_computer()
{
    timer_->stop();
}

void AppController::schedule_computer()
{
    timer_->stop();
    if (options_.smoke || !game_ || paused_ || modal_open())
        return;
    if (game_->phase() == Phase::Complete || game_->actor() <= 0)
        return;
    const bool fast = game_->seat(0).folded && prefs_.fast_fold_enabled;
    const double delay = fast
        ? FAST_FOLD_DELAY
        : SPEEDS[static_cast<std::size_t>(std::clamp(prefs_.speed_index, 0, 2))];
    timer_->start(static_cast<int>(delay * 1000 + 0.5));
}

void AppController::step_computer()
{
    if (!game_ || paused_ || modal_open() || game_->phase() == Phase::Complete
        || game_->actor() <= 0)
        return;
    const int actor = game_->actor();
    const auto bot = bots_.find(actor);
    LocalBot& policy = bot == bots_.end() ? default_bot_ : bot->second;
    const auto choice = policy.choose(game_->view_for(actor));
    const std::string error = choice
        ? game_->act(actor, action_name(choice->action), choice->amount)
        : std::string("没有可选行动");
    if (!error.empty()) {
        show_table_error("电脑操作失败：" + error);
        return;
    }
    _refresh();
    schedule_computer();
}

void AppController::show_table_error(const std::string& text)
{
    turn_error_ = text;
    _refresh();
}

void AppController::_toggle_pause()
{
    if (modal_open() || !game_)
        return;
    paused_ = !paused_;
    stop_computer();
    _refresh();
    schedule_computer();
}

void AppController::_speed_changed(int index)
{
    prefs_.speed_index = std::clamp(index, 0, 2);
    save_preferences();
    emit settings_changed();
    schedule_computer();
}

void AppController::_fast_fold_changed(bool on)
{
    prefs_.fast_fold_enabled = on;
    save_preferences();
    emit settings_changed();
    schedule_computer();
}

void AppController::_unit_changed(int index)
{
    apply_amount_field();
    prefs_.use_bb = index == 1;
    bet_.set_use_bb(prefs_.use_bb);
    emit settings_changed();
    _refresh();
    if (!game_)
        update_amount();
    save_preferences();
}

// ---------------------------------------------------------------------------------------------
// Resume

void AppController::_resume_session()
{
    if (game_ || !storage_.enabled() || !std::filesystem::exists(storage_.session_path()))
        return;
    ReplayResult restored = Session::restore(storage_.session_path());
    if (!restored.ok()) {
        resume_possible_ = false;
        resume_text_ = qs(TableStorage::restore_failed_text(restored.error));
        emit modals_changed();
        return;
    }
    stop_computer();
    game_ = std::move(restored.game);
    const Json& record = restored.record;
    for (int seat = 1; seat < game_->seat_count() && seat <= PlayerNames::SLOTS; ++seat)
        seat_names_[static_cast<std::size_t>(seat - 1)] = game_->seat(seat).name;
    if (record.contains("opponent_settings")) {
        opponent_profiles_ = Profiles::normalize(record["opponent_settings"]["profiles"]);
        difficulty_ = static_cast<int>(
            integer_value(record["opponent_settings"]["difficulty"], 0, 2).value_or(1));
    } else if (record.contains("opponents")) {
        std::vector<Profile> stored = Profiles::normalize(record["opponents"]);
        stored.resize(static_cast<std::size_t>(game_->seat_count() - 1));
        opponent_profiles_ = Profiles::normalize(stored);
    }
    opponent_changes_.clear();
    for (const Json& change : record["opponent_changes"]) {
        std::vector<Profile> profiles;
        for (const Json& entry : change["profiles"])
            profiles.push_back(Profiles::from_json(entry));
        opponent_changes_.push_back(OpponentChange {
            static_cast<int>(integer_value(change["event"], 0, 1 << 20).value_or(0)), profiles });
    }
    player_count_ = selected_count_ = game_->seat_count();
    starting_bb_ = selected_depth_
        = static_cast<int>(integer_value(record["starting_bb"], 15, 200).value_or(DEFAULT_DEPTH));
    storage_.resume_session(record["session_id"].get<std::string>(),
        static_cast<int>(integer_value(record["saved_hand"], -1, 1 << 30).value_or(-1)),
        game_->hand_number());
    bet_.clear_key();
    rebuild_bots();
    apply_names();
    paused_ = true;
    lobby_open_ = false;
    resume_open_ = false;
    refocus();
    _refresh();
    save_preferences();
}

// ---------------------------------------------------------------------------------------------
// Focus and closing

void AppController::focus_changed(bool focused)
{
    cues_->set_active(focused);
    if (focused || options_.smoke || !game_ || paused_)
        return;
    paused_ = true;
    stop_computer();
    if (confirm_open_) {
        confirm_callback_ = nullptr;
        confirm_open_ = false;
    }
    if (sheet_ == Sheet::Bet)
        sheet_ = Sheet::None;
    refocus();
    _refresh();
}

void AppController::close_requested()
{
    stop_computer();
    if (game_)
        if (std::optional<TableStorage::SessionWrite> write
            = storage_.session_write(&*game_, table_settings()))
            writer_->submit(std::move(*write));
    writer_->flush();
    collect_writes();
    save_preferences();
    emit quit_requested();
}

// ---------------------------------------------------------------------------------------------
// Money and the amount controls

QString AppController::_money(Chips chips) const
{
    return qs(money(chips, game_ ? game_->big_blind() : 10, prefs_.use_bb));
}

QString AppController::_cards_text(const std::vector<Card>& cards)
{
    return qs(cards_text(cards));
}

void AppController::amount_edited(const QString& text)
{
    pending_amount_ = text;
}

void AppController::apply_amount_field()
{
    if (pending_amount_.isNull())
        return;
    QString text = pending_amount_;
    pending_amount_ = QString();
    text.remove(QStringLiteral("BB")).replace(QChar(0xFF0E), QChar('.'));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && seat0_to_act())
        bet_.amount_changed(value);
    update_amount(true);
}

void AppController::quick_size(int index)
{
    // Like the slider and −/+, a quick size replaces what was typed but not yet applied.
    pending_amount_ = QString();
    bet_.quick(index);
    update_amount();
}

void AppController::adjust_amount(int delta)
{
    pending_amount_ = QString();
    bet_.adjust_bb(delta);
    update_amount();
}

void AppController::slider_moved(qint64 value)
{
    pending_amount_ = QString();
    bet_.set_target(value);
    update_amount();
}

void AppController::update_amount(bool force)
{
    const AmountState& s = bet_.state();
    QVariantList quick;
    const Phase phase = game_ ? game_->phase() : Phase::Preflop;
    for (const BetControl::Quick& size : BetControl::quick_sizes(phase))
        quick.append(qs(size.label));
    QVariantMap amount { { "available", s.available }, { "editable", s.editable },
        { "field_min", s.field_min }, { "field_max", s.field_max }, { "field_step", s.field_step },
        { "field_value", s.field_value }, { "field_text", qs(s.field_text) },
        { "suffix", qs(s.suffix) }, { "decimal", s.decimal_keyboard },
        { "slider_min", static_cast<qint64>(s.slider_min) },
        { "slider_max", static_cast<qint64>(s.slider_max) },
        { "slider_value", static_cast<qint64>(s.slider_value) }, { "raise_text", qs(s.raise_text) },
        { "note", qs(s.note) }, { "quick", quick } };
    // The field shows what was typed until the amount changes, or until it is applied.
    if (force || amount != amount_) {
        amount_ = std::move(amount);
        emit amount_changed();
    }
}

// ---------------------------------------------------------------------------------------------
// Refresh

void AppController::update_controls(const View& view)
{
    const Controls c = controls_for(
        view, paused_, modal_open(), top_modal() == QLatin1String("bet"), prefs_.use_bb);
    QVariantMap controls { { "has_table", game_.has_value() }, { "active", c.active },
        { "fold_enabled", c.fold_enabled }, { "check_call_enabled", c.check_call_enabled },
        { "check_call_text", qs(c.check_call_text) }, { "raise_enabled", c.raise_enabled },
        { "all_in_enabled", c.all_in_enabled }, { "all_in_text", qs(c.all_in_text) },
        { "opener_text", qs(c.opener_text) }, { "actions_visible", c.actions_visible },
        { "next_visible", c.next_visible }, { "next_enabled", c.next_enabled },
        { "next_text", qs(c.next_text) }, { "quick_preflop", c.quick_preflop } };
    if (controls != controls_) {
        controls_ = std::move(controls);
        emit controls_changed();
    }
}

void AppController::_refresh()
{
    if (!game_)
        return;
    const View view = game_->view_for(0);
    const bool modal = modal_open();
    cues_->sync(&*game_, storage_.session_id(), paused_ || modal || options_.smoke);
    const TableSettings settings = table_settings();

    QVariantMap screen;
    screen["header"] = qs(fmt::format("{} 人桌 · 第 {} 手", player_count_, view.hand));
    const std::string hand_id = History::hand_id(Json(game_->record_state()));
    screen["header_tip"] = qs("ID " + hand_id);
    screen["paused"] = paused_;
    screen["pause_text"] = paused_ ? QStringLiteral("继续") : QStringLiteral("暂停");
    screen["pause_glyph"] = paused_ ? QStringLiteral("play") : QStringLiteral("pause");
    table_model_->update_table(view, prefs_.use_bb, paused_ || modal);

    std::string turn;
    if (view.phase == Phase::Complete) {
        if (std::optional<TableStorage::RecordWrite> record
            = storage_.record_write(*game_, settings))
            writer_->submit(std::move(*record));
        turn = complete_turn_text(view, prefs_.use_bb);
    } else if (!turn_error_.empty()) {
        turn = turn_error_;
    } else if (paused_ || modal) {
        turn = "牌局已暂停";
    } else if (view.seats[0].folded) {
        turn = std::string("你已弃牌 · 正在观看其余玩家")
            + (prefs_.fast_fold_enabled ? "（快进）" : "");
    } else if (view.actor == 0) {
        turn = last_opponent_action(view, prefs_.use_bb) + "轮到你行动";
    } else if (view.actor > 0) {
        turn = fmt::format("{} 准备行动…", view.seats[static_cast<std::size_t>(view.actor)].name);
    }
    turn_error_.clear();

    update_controls(view);
    if (view.legal.valid && view.actor == 0)
        bet_.sync(view);
    else
        bet_.clear();
    update_amount();

    screen["explanation"] = qs(explanation_text(view, prefs_.live_teaching, prefs_.use_bb));
    screen["log"] = qs(log_text(view, hand_id, prefs_.use_bb));

    collect_writes();
    if (std::optional<TableStorage::SessionWrite> write = storage_.session_write(&*game_, settings))
        writer_->submit(std::move(*write));
    turn_base_ = turn;
    screen["turn"] = turn_text();
    if (screen != screen_) {
        screen_ = std::move(screen);
        emit screen_changed();
    }
}

QString AppController::turn_text() const
{
    std::string turn = turn_base_;
    if (game_ && game_->phase() == Phase::Complete
        && storage_.save_status().find("失败") != std::string::npos)
        turn += "\n" + storage_.save_status();
    if (storage_.session_save_error())
        turn += TableStorage::TURN_SESSION_FAILED;
    if (!settings_status_.empty())
        turn += " · " + settings_status_;
    return qs(turn);
}

bool AppController::collect_writes()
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

void AppController::writes_done()
{
    // A stored hand changes what the table file says about it.
    if (collect_writes() && game_)
        if (std::optional<TableStorage::SessionWrite> write
            = storage_.session_write(&*game_, table_settings()))
            writer_->submit(std::move(*write));
    // A failure (or the end of one) shows on the turn label at once; the next refresh retries.
    const QString turn = turn_text();
    if (game_ && screen_.value("turn").toString() != turn) {
        screen_["turn"] = turn;
        emit screen_changed();
    }
}

// ---------------------------------------------------------------------------------------------
// The smoke run

int AppController::run_smoke_test()
{
    QQuickItem* canvas = modal_.find(QStringLiteral("canvas"));
    const auto press = [&](const char* name) {
        QQuickItem* button = ModalStack::find_item(canvas, QLatin1String(name));
        if (button)
            QMetaObject::invokeMethod(button, "clicked");
        return button != nullptr;
    };
    const auto fail = [] {
        std::fputs("UI_SMOKE_FAILED\n", stderr);
        return 1;
    };
    if (!lobby_open_)
        _open_lobby();
    _select_count(2);
    if (!press("lobby_start") || !game_)
        return fail();
    for (int step = 0; step < 100 && game_->phase() != Phase::Complete; ++step) {
        if (game_->actor() == 0) {
            if (!press("check_call_button"))
                return fail();
        } else {
            const int actor = game_->actor();
            const Legal legal = game_->legal_actions(actor);
            game_->act(actor, legal.check ? "check" : "call");
            _refresh();
        }
    }
    const bool showdown = game_->result() && game_->result()->showdown;
    if (game_->phase() != Phase::Complete || !showdown
        || game_->chip_total() != starting_bb_ * 20LL)
        return fail();
    press("next_button");
    if (game_->hand_number() != 2)
        return fail();
    std::puts("UI_SMOKE_OK: lobby, four streets, showdown, next hand");
    std::fflush(stdout);
    return 0;
}

} // namespace tallowick::app
