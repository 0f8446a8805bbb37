/*
 * Holds each overlay as a plain flag or as the value of sheet_, and the modal stack queries those
 * through closures to find the layer on top. Opening a sheet, the lobby or the dialog stops the
 * computer's timer, changes the state, then calls refocus() and _refresh(); closing one back to
 * the table does the same and ends with schedule_computer() so play can go on. Quitting and
 * replacing an existing table go through request_confirmation(), which parks a callback until the
 * user accepts. Lobby choices stay in selected_count_ and selected_depth_, apart from the live
 * table's values, until _commit_table() uses them.
 */
#include "app/app_controller.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include "app/input_mode.h"
#include <fmt/format.h>

#include "table/player_names.h"

// The controller's navigation: the modal layers, the confirmation dialog, the back action and
// the keys, the table's sheets, the lobby and the resume choice.
namespace tallowick::app {

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// Inverse of the lookup in _select_depth(). A depth that is not in Table::DEPTHS gives index 2, so
// the lobby still has an entry to mark.
int depth_index(int depth)
{
    const auto it = std::find(Table::DEPTHS.begin(), Table::DEPTHS.end(), depth);
    return it == Table::DEPTHS.end() ? 2 : static_cast<int>(it - Table::DEPTHS.begin());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Modal stack

void AppController::build_modal_stack()
{
    // The closures read sheet_ when they are called, not when the layer is added. Opening or
    // closing a layer therefore means only setting a member; nothing is pushed or popped, but
    // refocus() must follow for the screen to notice.
    const auto sheet_is = [this](Sheet sheet) { return [this, sheet] { return sheet_ == sheet; }; };
    modal_.add_layer({ "confirm", [this] { return confirm_open_; },
        [this] { _cancel_confirmation(); }, "confirm_dialog", "confirm_cancel" });
    modal_.add_layer(
        { "info", sheet_is(Sheet::Info), [this] { _close_sheet(); }, "info_sheet", "sheet_close" });
    modal_.add_layer(
        { "menu", sheet_is(Sheet::Menu), [this] { _close_sheet(); }, "menu_sheet", "sheet_close" });
    modal_.add_layer(
        { "bet", sheet_is(Sheet::Bet), [this] { _close_sheet(); }, "bet_sheet", "sheet_close" });
    modal_.add_layer({ "lobby", [this] { return lobby_open_; }, [this] { _close_lobby(); }, "lobby",
        "lobby_start" });
    // Until the home screen exists, the resume choice stands in its place.
    modal_.add_layer({ "home", [this] { return resume_open_; }, [this] { ask_to_quit(); },
        "resume_choice", "resume_primary" });
    modal_.set_idle_back([this] { _open_lobby(); });
}

void AppController::ask_to_quit()
{
    request_confirmation(QStringLiteral("退出 Tallowick？"),
        QStringLiteral("当前牌桌与已完成的记录会保留在本机。"), QStringLiteral("退出"),
        [this] { close_requested(); });
}

QString AppController::top_modal() const
{
    const ModalStack::Layer* layer = modal_.top();
    return layer ? layer->name : QString();
}

// Built afresh on each read instead of cached like screen_ or lobby_, so a change to any member
// used here reaches QML only once modals_changed is emitted, which refocus() does.
QVariantMap AppController::modals() const
{
    return { { "top", top_modal() }, { "lobby", lobby_open_ }, { "resume", resume_open_ },
        { "bet", sheet_ == Sheet::Bet }, { "menu", sheet_ == Sheet::Menu },
        { "info", sheet_ == Sheet::Info }, { "confirm", confirm_open_ },
        { "confirm_heading", confirm_heading_ }, { "confirm_message", confirm_message_ },
        { "confirm_action", confirm_action_ }, { "sheet_heading", sheet_heading_ },
        { "info_text", info_text_ }, { "resume_text", resume_text_ },
        { "resume_possible", resume_possible_ } };
}

void AppController::refocus()
{
    // The screens follow the layers first, so focus goes to controls that are showing.
    emit modals_changed();
    modal_.sync_focus();
}

void AppController::attach(QQuickItem* canvas)
{
    modal_.setup(canvas);
    // The filter goes on the whole application, so a second attach() must not install another one.
    if (!input_mode_) {
        input_mode_ = std::make_unique<InputMode>();
        QGuiApplication::instance()->installEventFilter(input_mode_.get());
    }
    check_saved_session();
    // Tests for the file, not for resume_possible_: a saved table that cannot be restored still
    // opens the resume choice, where resume_text_ gives the reason.
    if (session_file_ && storage_.enabled()) {
        resume_open_ = true;
        refocus();
    } else {
        _open_lobby();
    }
}

void AppController::check_saved_session()
{
    session_file_ = storage_.enabled() && std::filesystem::exists(storage_.session_path());
    if (!session_file_)
        return;
    // A trial restore: the rebuilt table only supplies the seat and hand numbers for the text and
    // is dropped on return. game_ is left alone.
    const ReplayResult restored = Session::restore(storage_.session_path());
    resume_possible_ = restored.ok();
    if (!restored.ok()) {
        resume_text_ = qs(TableStorage::restore_failed_text(restored.error));
        return;
    }
    const Table& table = *restored.game;
    resume_text_ = qs(fmt::format("上次的 {} 人桌停在第 {} 手，筹码与对手设置都已保存。"
                                  "\n恢复后先暂停，点“继续”接着打。",
        table.seat_count(), table.hand_number()));
}

// Holds one question at a time, since a new call overwrites the stored callback and texts. The
// computer stays stopped while the dialog is open; accepting and cancelling both schedule it
// again.
void AppController::request_confirmation(const QString& heading, const QString& message,
    const QString& action, std::function<void()> callback)
{
    stop_computer();
    confirm_callback_ = std::move(callback);
    confirm_heading_ = heading;
    confirm_message_ = message;
    confirm_action_ = action;
    confirm_open_ = true;
    refocus();
    _refresh();
}

void AppController::_accept_confirmation()
{
    if (!confirm_open_)
        return;
    // The callback is moved out and the dialog closed before it runs, so a callback that asks
    // another question keeps its own dialog and callback. The explicit nullptr is needed because a
    // moved-from std::function has an unspecified value.
    auto callback = std::move(confirm_callback_);
    confirm_callback_ = nullptr;
    confirm_open_ = false;
    refocus();
    if (callback)
        callback();
    _refresh();
    schedule_computer();
}

void AppController::_cancel_confirmation()
{
    if (!confirm_open_)
        return;
    confirm_callback_ = nullptr;
    confirm_open_ = false;
    refocus();
    _refresh();
    schedule_computer();
}

void AppController::back()
{
    modal_.back();
}

bool AppController::system_back(qint64 now_ms)
{
    return modal_.system_back(now_ms);
}

bool AppController::key_pressed(int key, bool auto_repeat)
{
    // Repeats are swallowed so that holding a key acts once; otherwise a held F or Space could act
    // again at the user's next turn.
    if (auto_repeat)
        return true;
    if (key == Qt::Key_Escape) {
        back();
        return true;
    }
    // Escape has been handled above, so it still works with a layer open. Other keys are reported
    // as used here, which keeps them from acting on the table underneath.
    if (modal_open())
        return true;
    switch (key) {
    case Qt::Key_F:
        _human_action(QStringLiteral("fold"));
        return true;
    case Qt::Key_Space:
        _human_action(QStringLiteral("check_call"));
        return true;
    case Qt::Key_R:
        _open_bet();
        // _open_bet() may refuse without a result, for example when paused or when no raise is
        // legal, so the sheet itself is checked before the cursor is moved.
        if (sheet_ == Sheet::Bet && bet_.state().editable)
            emit focus_amount_field();
        return true;
    case Qt::Key_P:
        _toggle_pause();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Sheets

void AppController::_open_menu()
{
    if (modal_open())
        return;
    stop_computer();
    apply_amount_field();
    sheet_ = Sheet::Menu;
    sheet_heading_ = QStringLiteral("牌桌菜单");
    refocus();
    _refresh();
}

void AppController::_open_bet()
{
    // The order matters: game_ must be known to hold a table before legal_actions() is called on
    // it.
    if (modal_open() || paused_ || !game_ || !seat0_to_act() || !game_->legal_actions(0).raise)
        return;
    stop_computer();
    sheet_ = Sheet::Bet;
    sheet_heading_ = QStringLiteral("选择下注金额");
    refocus();
    _refresh();
}

// Has no guard of its own and simply replaces the current sheet, so callers check modal_open()
// first.
void AppController::open_info(const QString& heading, const QString& message)
{
    stop_computer();
    apply_amount_field();
    sheet_ = Sheet::Info;
    info_text_ = message;
    sheet_heading_ = heading;
    refocus();
    _refresh();
}

void AppController::_open_action_log()
{
    // From the menu: the log takes the menu's place without the computers stepping in between.
    if (sheet_ == Sheet::Menu)
        sheet_ = Sheet::None;
    if (modal_open())
        return;
    open_info(QStringLiteral("本手行动记录"),
        screen_.value("explanation").toString() + "\n\n" + screen_.value("log").toString());
}

void AppController::_seat_details(int id)
{
    if (modal_open() || !game_ || id < 0 || id >= game_->seat_count())
        return;
    // The view is the one for seat 0, so an opponent's cards are read from what that seat may see;
    // an empty hole list is shown as undisclosed.
    const View view = game_->view_for(0);
    const Seat& seat = view.seats[static_cast<std::size_t>(id)];
    QString text;
    // Seat 0 has no biography. Seat 1 uses BIOS[0], and seats beyond SLOTS share the last entry,
    // so the index stays in range.
    if (id > 0)
        text += qs(std::string(PlayerNames::BIOS[static_cast<std::size_t>(
                    std::min(id, PlayerNames::SLOTS) - 1)]))
            + "\n\n";
    if (const ui::SeatEntry* entry = table_model_->seat_at(id)) {
        text += entry->hover_text;
        if (!entry->status.isEmpty())
            text += "\n" + entry->status;
    }
    text += "\n底牌：" + (seat.hole.empty() ? QStringLiteral("未公开") : _cards_text(seat.hole));
    open_info(qs(seat.name) + " · 座位详情", text);
}

void AppController::_close_sheet()
{
    if (sheet_ == Sheet::None)
        return;
    // A typed amount is applied only while seat 0 is still to act; otherwise it is left unapplied.
    if (seat0_to_act())
        apply_amount_field();
    sheet_ = Sheet::None;
    refocus();
    _refresh();
    schedule_computer();
}

// ---------------------------------------------------------------------------------------------
// Lobby and the resume choice

void AppController::_open_lobby()
{
    if (lobby_open_)
        return;
    stop_computer();
    apply_amount_field();
    if (sheet_ != Sheet::None) {
        sheet_ = Sheet::None;
    }
    lobby_open_ = true;
    // With a live table the choices start from its values; without one the previous choices stay.
    if (game_) {
        selected_count_ = player_count_;
        selected_depth_ = starting_bb_;
    }
    // Passing the current count through the setter clamps it and also rebuilds the lobby map,
    // which publishes the depth set above.
    _select_count(selected_count_);
    refocus();
    _refresh();
}

void AppController::_close_lobby()
{
    if (!lobby_open_)
        return;
    if (!game_) {
        // Nothing to return to: leaving the lobby means leaving the app, as on the home screen.
        ask_to_quit();
        return;
    }
    // Discards choices that were not committed, so the lobby map matches the running table again.
    selected_count_ = player_count_;
    selected_depth_ = starting_bb_;
    lobby_open_ = false;
    update_lobby();
    refocus();
    _refresh();
    schedule_computer();
}

void AppController::_select_count(int count)
{
    selected_count_ = std::clamp(count, 2, Table::MAX_SEATS);
    update_lobby();
}

void AppController::_select_depth(int index)
{
    // An index outside the list is clamped: -1 picks the first depth, and one past the end picks
    // the last.
    selected_depth_ = Table::DEPTHS[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(Table::DEPTHS.size()) - 1))];
    update_lobby();
}

void AppController::update_lobby()
{
    QVariantList opponents;
    std::vector<std::pair<std::string, int>> levels;
    // Seat 0 is the user, so a count of 4 lists seats 1 to 3, named by seat_names_[0] to [2]. That
    // list must hold at least selected_count_ - 1 names.
    for (int seat = 1; seat < selected_count_; ++seat) {
        const Profile profile = resolved(seat);
        const std::string name = seat_names_[static_cast<std::size_t>(seat - 1)];
        const std::string level(Profiles::LEVELS[static_cast<std::size_t>(profile.difficulty)]);
        const std::string style(Profiles::STYLES[static_cast<std::size_t>(profile.aggression)]);
        opponents.append(
            QVariantMap { { "seat", seat }, { "name", qs(name) }, { "level", qs(level) },
                { "tooltip", qs(fmt::format("{} · {} · {}", name, level, style)) } });
        // A linear search over a vector keeps the levels in order of first appearance: levels A,
        // B, A become "A × 2、B × 1".
        auto it = std::find_if(
            levels.begin(), levels.end(), [&](const auto& entry) { return entry.first == level; });
        if (it == levels.end())
            levels.emplace_back(level, 1);
        else
            ++it->second;
    }
    std::string grouped;
    for (const auto& [level, times] : levels)
        grouped += (grouped.empty() ? "" : "、") + fmt::format("{} × {}", level, times);
    const bool replaces = game_.has_value() || session_file_;
    std::string summary = fmt::format("{} 人桌 · 每人 {} BB · 盲注 5 / 10 · 对手 {}\n{}",
        selected_count_, selected_depth_, grouped,
        replaces ? "现有牌桌将被替换，开始前需要确认。" : "虚拟筹码 · 无前注 · 无抽水");
    if (!settings_status_.empty())
        summary += " · " + settings_status_;
    lobby_ = { { "count", selected_count_ }, { "depth_index", depth_index(selected_depth_) },
        { "opponents", opponents }, { "summary", qs(summary) },
        { "start_text",
            qs(fmt::format(
                fmt::runtime(game_ ? "重开 {} 人桌" : "开始 {} 人桌"), selected_count_)) },
        { "back_text", game_ ? QStringLiteral("‹ 返回牌桌") : QStringLiteral("‹ 退出") } };
    emit lobby_changed();
}

void AppController::_commit_table()
{
    if (!lobby_open_ || confirm_open_)
        return;
    // Count and depth are copied into the closure, so the table that starts is the one named in
    // the question, whatever happens to the selection meanwhile.
    const int count = selected_count_;
    const int depth = selected_depth_;
    const auto start = [this, count, depth] {
        starting_bb_ = depth;
        _start_table(count);
        save_preferences();
    };
    // A saved session counts as well as a live table, so choosing a new table over the resume
    // choice still asks before replacing it.
    if (game_ || session_file_) {
        request_confirmation(qs(fmt::format("重开 {} 人练习桌？", count)),
            qs(fmt::format(
                "所有座位将重置为 {} BB。当前牌桌的进度会被替换，已完成的历史牌局会保留。", depth)),
            QStringLiteral("重置并入座"), start);
        return;
    }
    start();
}

void AppController::_choose_new_table()
{
    if (!resume_open_ || confirm_open_)
        return;
    // No refocus here: _open_lobby() does it once the lobby flag is set, so focus never passes
    // through a state with neither layer open.
    resume_open_ = false;
    _open_lobby();
}

} // namespace tallowick::app
