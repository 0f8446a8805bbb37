#include "app/shell/app_shell.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <cstdio>

#include "app/shell/input_mode.h"
#include "ui/style.h"

namespace tallowick::app {

AppShell::AppShell(Options options, QObject* parent)
    : QObject(parent)
    , effects_(!options.smoke && !options.capture)
{
    const std::filesystem::path data_dir = options.data_dir;
    const bool stored = !options.smoke && !options.capture;
    prefs_ = std::make_unique<PreferencesService>(data_dir, stored);
    cues_ = std::make_unique<CuePlayer>();
    training_ = std::make_unique<TrainingStoreService>(data_dir, stored);
    session_ = std::make_unique<TableSession>(std::move(options), *prefs_);
    navigator_ = std::make_unique<Navigator>();
    table_ = std::make_unique<TableController>(*session_, *prefs_, *navigator_, *cues_);
    bet_sheet_ = std::make_unique<BetSheetController>(*navigator_, *session_, *prefs_);
    lobby_ = std::make_unique<LobbyController>(*session_, *prefs_, *navigator_);
    menu_sheet_ = std::make_unique<MenuSheetController>(*navigator_, *session_, *prefs_);
    info_sheet_ = std::make_unique<InfoSheetController>(*navigator_, *session_);
    resume_choice_ = std::make_unique<ResumeChoiceController>(*session_, *navigator_);

    table_->table()->set_effects(effects_);
    apply_preferences();
    // Each screen adds its own layer; the navigator puts them in order.
    table_->register_layer();
    bet_sheet_->register_layer();
    lobby_->register_layer();
    menu_sheet_->register_layer();
    info_sheet_->register_layer();
    resume_choice_->register_layer();
    session_->set_covered([this] { return navigator_->is_open(); });
    wire();
}

AppShell::~AppShell() = default;

void AppShell::wire()
{
    TableSession* session = session_.get();
    Navigator* navigator = navigator_.get();
    TableController* table = table_.get();
    BetSheetController* bet = bet_sheet_.get();
    LobbyController* lobby = lobby_.get();
    MenuSheetController* menu = menu_sheet_.get();
    InfoSheetController* info = info_sheet_.get();
    PreferencesService* prefs = prefs_.get();

    // The table session: its changes redraw the table side.
    connect(session, &TableSession::changed, this, [table, bet] {
        table->refresh();
        bet->refresh();
    });
    connect(session, &TableSession::storage_changed, table, &TableController::storage_changed);
    connect(session, &TableSession::decision_reset, bet, &BetSheetController::clear_key);
    connect(session, &TableSession::table_starting, this, [this, lobby, navigator] {
        lobby->table_started();
        resume_choice_->dismiss();
        navigator->sync();
    });

    // The navigator.
    connect(navigator, &Navigator::redraw_requested, this, &AppShell::redraw);
    connect(navigator, &Navigator::answered, session, &TableSession::schedule_computer);
    connect(navigator, &Navigator::close_requested, this, &AppShell::close);

    // The preferences.
    connect(prefs, &PreferencesService::about_to_change, bet,
        &BetSheetController::apply_amount_field);
    connect(prefs, &PreferencesService::opponents_changed, session,
        &TableSession::apply_opponents);
    connect(prefs, &PreferencesService::changed, this, [this, lobby] {
        apply_preferences();
        lobby->update();
        redraw();
    });
    connect(prefs, &PreferencesService::pace_changed, session, &TableSession::schedule_computer);
    connect(prefs, &PreferencesService::status_changed, this, [this, lobby] {
        lobby->update();
        redraw();
    });

    // Between the screens.
    connect(table, &TableController::bet_requested, bet, &BetSheetController::open_sheet);
    connect(table, &TableController::menu_requested, menu, &MenuSheetController::open_menu);
    connect(table, &TableController::lobby_requested, lobby, &LobbyController::open_lobby);
    connect(table, &TableController::info_requested, info, &InfoSheetController::show_info);
    connect(table, &TableController::acting, bet, &BetSheetController::close_for_action);
    connect(bet, &BetSheetController::action_requested, table,
        [table](const QString& action, qint64 amount) { table->act(action, amount); });
    connect(menu, &MenuSheetController::lobby_requested, lobby, &LobbyController::open_lobby);
    connect(menu, &MenuSheetController::action_log_requested, info, [navigator, table, info] {
        if (!navigator->is_open())
            info->show_info(QStringLiteral("本手行动记录"), table->action_log());
    });
    connect(resume_choice_.get(), &ResumeChoiceController::lobby_requested, lobby,
        &LobbyController::open_lobby);
    // A typed amount not yet applied is applied when the user moves elsewhere.
    for (SheetController* sheet : { static_cast<SheetController*>(bet),
             static_cast<SheetController*>(menu), static_cast<SheetController*>(info) })
        connect(sheet, &SheetController::closing, bet, [session, bet] {
            if (session->seat0_to_act())
                bet->apply_amount_field();
        });
    connect(menu, &SheetController::opening, bet, &BetSheetController::apply_amount_field);
    connect(info, &SheetController::opening, bet, &BetSheetController::apply_amount_field);
    connect(lobby, &LobbyController::opening, this, [bet, menu, info] {
        bet->apply_amount_field();
        bet->dismiss();
        menu->dismiss();
        info->dismiss();
    });
}

QVariantMap AppShell::initial_properties(const QString& title)
{
    return { { QStringLiteral("title"), title },
        { QStringLiteral("navigator"), QVariant::fromValue(navigator_.get()) },
        { QStringLiteral("table_screen"), QVariant::fromValue(table_.get()) },
        { QStringLiteral("bet_sheet"), QVariant::fromValue(bet_sheet_.get()) },
        { QStringLiteral("lobby"), QVariant::fromValue(lobby_.get()) },
        { QStringLiteral("menu_sheet"), QVariant::fromValue(menu_sheet_.get()) },
        { QStringLiteral("info_sheet"), QVariant::fromValue(info_sheet_.get()) },
        { QStringLiteral("resume_choice"), QVariant::fromValue(resume_choice_.get()) } };
}

void AppShell::apply_preferences()
{
    const Preferences& prefs = prefs_->prefs();
    ui::Style::instance()->set_text_size(prefs.text_size);
    ui::Style::instance()->set_motion(prefs.motion && prefs.performance_mode == 0 && effects_);
    table_->table()->set_preferences(prefs.felt_theme, prefs.four_color, prefs.motion);
    cues_->configure(prefs.sound_level, prefs.haptics_enabled);
    bet_sheet_->follow_unit();
}

void AppShell::redraw()
{
    // A layer over the table holds the computers.
    if (navigator_->is_open())
        session_->stop_computer();
    session_->save_changes();
    table_->refresh();
    bet_sheet_->refresh();
}

void AppShell::attach(QQuickItem* canvas)
{
    navigator_->attach(canvas);
    if (!input_mode_) {
        input_mode_ = std::make_unique<InputMode>();
        QGuiApplication::instance()->installEventFilter(input_mode_.get());
    }
    if (!resume_choice_->offer())
        lobby_->open_lobby();
}

void AppShell::focus_changed(bool focused)
{
    cues_->set_active(focused);
    if (focused || session_->smoke() || !session_->game() || session_->paused())
        return;
    session_->pause_for_focus_loss();
    navigator_->dismiss_confirmation();
    bet_sheet_->dismiss();
    navigator_->sync();
    redraw();
}

void AppShell::close()
{
    if (closed_)
        return;
    closed_ = true;
    session_->save_and_flush();
    prefs_->save();
    emit quit_requested();
}

int AppShell::run_smoke_test()
{
    QQuickItem* canvas = navigator_->find(QStringLiteral("canvas"));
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
    if (!lobby_->is_open())
        lobby_->open_lobby();
    lobby_->select_count(2);
    const Table* game = session_->game();
    if (!press("lobby_start") || !(game = session_->game()))
        return fail();
    for (int step = 0; step < 100 && game->phase() != Phase::Complete; ++step) {
        if (game->actor() == 0) {
            if (!press("check_call_button"))
                return fail();
        } else {
            const int actor = game->actor();
            const Legal legal = game->legal_actions(actor);
            session_->act(actor, legal.check ? "check" : "call");
        }
    }
    const bool showdown = game->result() && game->result()->showdown;
    if (game->phase() != Phase::Complete || !showdown
        || game->chip_total() != session_->starting_bb() * 20LL)
        return fail();
    press("next_button");
    if (game->hand_number() != 2)
        return fail();
    std::puts("UI_SMOKE_OK: lobby, four streets, showdown, next hand");
    std::fflush(stdout);
    return 0;
}

} // namespace tallowick::app
