#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bet_control.h"
#include "app/modal_stack.h"
#include "app/one_shot_timer.h"
#include "records/history.h"
#include "opponents/local_bot.h"
#include "records/opponent_profiles.h"
#include "records/preferences.h"
#include "records/session.h"
#include "table/table.h"
#include "ui/table_model.h"

namespace tallowick::app {

class CuePlayer;
class StorageWriter;
class InputMode;

// The program's root object: owns the one live table with a computer opponent per seat, runs
// the table loop (deal, let the computers act after a delay, take the user's actions, refresh
// every display, store finished hands and the running table), and carries out the navigation
// between the table, its sheets, the lobby and the resume choice. The QML screens bind to its
// properties (one map per area of the screen) and call its operations; nothing is decided in
// QML. Everything runs on the GUI thread; the only asynchrony is the computer's one-shot timer
// and the focus notifications, so every timer-driven entry checks its guards again.
class AppController : public QObject {
    Q_OBJECT
    Q_PROPERTY(tallowick::ui::TableModel* table READ table CONSTANT)
    // header, header_tip, pause_text, pause_glyph, paused, turn, explanation, log
    Q_PROPERTY(QVariantMap screen READ screen NOTIFY screen_changed)
    // every action button's text, visibility and enabled state
    Q_PROPERTY(QVariantMap controls READ controls NOTIFY controls_changed)
    // the bet sheet's amount field, slider, raise button, note and quick sizes
    Q_PROPERTY(QVariantMap amount READ amount NOTIFY amount_changed)
    // count, depth, opponents, summary, start_text, back_text
    Q_PROPERTY(QVariantMap lobby READ lobby NOTIFY lobby_changed)
    // which layers are open and what the dialog, info sheet and resume choice say
    Q_PROPERTY(QVariantMap modals READ modals NOTIFY modals_changed)
    // unit (0 chips, 1 big blinds), speed, fast_fold
    Q_PROPERTY(QVariantMap settings READ settings NOTIFY settings_changed)

public:
    static constexpr std::array<double, 3> SPEEDS = { 1.0, 0.65, 0.25 };
    static constexpr double FAST_FOLD_DELAY = 0.08;
    static constexpr int DEFAULT_DEPTH = 100;

    struct Options {
        std::filesystem::path data_dir; // per-user data; empty in tests that store nothing
        bool smoke = false; // headless end-to-end run: nothing read or written, no timer
        bool capture = false; // screenshot run: finished hands stored, nothing else
        std::unique_ptr<OneShotTimer> timer; // nullptr: the real Qt timer
        // ≥ 0: tables and opponents draw from generators seeded from it (tests); else entropy.
        std::int64_t seed = -1;
    };

    explicit AppController(Options options, QObject* parent = nullptr);
    ~AppController() override;

    // Start-up once the QML is loaded: attaches the modal stack to the screen tree and opens
    // the lobby, or the resume choice when a saved table exists.
    void attach(QQuickItem* canvas);
    // The headless end-to-end run: plays one two-seat hand through the screen's buttons and
    // deals the next. Prints the result line and returns the exit status.
    int run_smoke_test();

    ui::TableModel* table() const { return table_model_; }
    QVariantMap screen() const { return screen_; }
    QVariantMap controls() const { return controls_; }
    QVariantMap amount() const { return amount_; }
    QVariantMap lobby() const { return lobby_; }
    QVariantMap modals() const;
    QVariantMap settings() const;

    // The table loop.
    Q_INVOKABLE void _start_table(int count);
    Q_INVOKABLE void _next_hand();
    Q_INVOKABLE void _human_action(
        const QString& action, qint64 amount = 0, bool confirmed = false);
    Q_INVOKABLE void _submit_raise();
    Q_INVOKABLE void _submit_all_in();
    Q_INVOKABLE void _toggle_pause();
    Q_INVOKABLE void _speed_changed(int index);
    Q_INVOKABLE void _unit_changed(int index);
    Q_INVOKABLE void _fast_fold_changed(bool on);
    Q_INVOKABLE void _resume_session();
    // The settings as the settings screen edits them: every preference key, the default level,
    // the eight opponent profiles and the seat names.
    Json _settings_values() const;
    // Takes edited settings back. False (and nothing changed) when a preference the screen
    // always sends is missing or mistyped.
    bool _apply_settings(const Json& values);
    void _refresh();

    // The amount controls of the bet sheet.
    Q_INVOKABLE void amount_edited(const QString& text); // typed, not yet applied
    Q_INVOKABLE void apply_amount_field();
    Q_INVOKABLE void quick_size(int index);
    Q_INVOKABLE void adjust_amount(int delta);
    Q_INVOKABLE void slider_moved(qint64 value);

    // Navigation.
    Q_INVOKABLE void _open_lobby();
    Q_INVOKABLE void _close_lobby();
    Q_INVOKABLE void _select_count(int count);
    Q_INVOKABLE void _select_depth(int index);
    Q_INVOKABLE void _commit_table();
    Q_INVOKABLE void _open_menu();
    Q_INVOKABLE void _open_bet();
    Q_INVOKABLE void _open_action_log();
    Q_INVOKABLE void _seat_details(int id);
    Q_INVOKABLE void _close_sheet();
    Q_INVOKABLE void _accept_confirmation();
    Q_INVOKABLE void _cancel_confirmation();
    Q_INVOKABLE void _choose_new_table();
    Q_INVOKABLE void back();
    Q_INVOKABLE bool system_back(qint64 now_ms = -1);
    // A key press that no focused control took; returns whether it was used (or swallowed).
    Q_INVOKABLE bool key_pressed(int key, bool auto_repeat);
    // The app was paused by the system or lost window focus, or got it back.
    Q_INVOKABLE void focus_changed(bool focused);
    // The window asks to close: preferences are saved and the program quits.
    Q_INVOKABLE void close_requested();

    // The money text with the table's big blind and the unit preference.
    QString _money(Chips chips) const;
    static QString _cards_text(const std::vector<Card>& cards);

    // For tests and the smoke run.
    const Table* game() const { return game_ ? &*game_ : nullptr; }
    const TableStorage& storage() const { return storage_; }
    const BetControl& bet_control() const { return bet_; }
    CuePlayer& cues() { return *cues_; }
    OneShotTimer& timer() { return *timer_; }
    const Preferences& prefs() const { return prefs_; }
    bool paused() const { return paused_; }
    QString top_modal() const;
    int starting_bb() const { return starting_bb_; }
    const std::vector<Profile>& opponent_profiles() const { return opponent_profiles_; }
    const std::vector<OpponentChange>& opponent_changes() const { return opponent_changes_; }
    const std::map<int, LocalBot>& bots() const { return bots_; }
    // Runs the computer's step now, as the timer would.
    void step_computer();

signals:
    void screen_changed();
    void controls_changed();
    void amount_changed();
    void lobby_changed();
    void modals_changed();
    void settings_changed();
    // Asks the bet sheet to put the cursor into its amount field.
    void focus_amount_field();
    void quit_requested();

private:
    enum class Sheet { None, Bet, Menu, Info };

    void load_preferences();
    // Hands the preferences to the canvas, the table view, the cue player and the bet control.
    void apply_preferences();
    void save_preferences();
    void build_modal_stack();
    void apply_names();
    void rebuild_bots();
    std::vector<Profile> snapshot() const;
    TableSettings table_settings() const;
    Profile resolved(int seat) const;
    void schedule_computer();
    void stop_computer();
    bool modal_open() const { return modal_.is_open(); }
    void refocus();
    // The quit question of the bottom layer; accepting saves and quits.
    void ask_to_quit();
    // The writes that ended: their results go to the storage unit. True when a finished hand
    // was stored.
    bool collect_writes();
    void writes_done();
    QString turn_text() const;
    void close_bet_sheet();
    void update_controls(const View& view);
    void update_amount(bool force = false);
    void update_lobby();
    void request_confirmation(const QString& heading, const QString& message, const QString& action,
        std::function<void()> callback);
    void open_info(const QString& heading, const QString& message);
    void show_table_error(const std::string& text);
    void check_saved_session();
    std::string action_stamp() const;
    bool seat0_to_act() const;

    Options options_;
    std::unique_ptr<OneShotTimer> timer_;
    std::unique_ptr<CuePlayer> cues_;
    std::unique_ptr<StorageWriter> writer_;
    std::unique_ptr<InputMode> input_mode_; // focus ring for keyboard users
    ui::TableModel* table_model_;
    ModalStack modal_;
    BetControl bet_;
    TableStorage storage_;
    Preferences prefs_;
    std::filesystem::path prefs_path_;

    std::optional<Table> game_;
    std::map<int, LocalBot> bots_;
    LocalBot default_bot_;
    int tables_started_ = 0;
    int player_count_ = 2;
    int selected_count_ = 2;
    int selected_depth_ = DEFAULT_DEPTH;
    int last_table_count_ = 2;
    int starting_bb_ = DEFAULT_DEPTH;
    int difficulty_ = 1;
    std::vector<Profile> opponent_profiles_;
    std::vector<std::string> seat_names_;
    std::vector<OpponentChange> opponent_changes_;
    bool paused_ = false;
    std::string settings_status_;
    std::string turn_error_;
    std::string turn_base_; // the turn label before the saving failures are added // a refused
                            // action, shown on the turn label until the next change
    QString pending_amount_;

    // Modal layers.
    bool lobby_open_ = false;
    bool resume_open_ = false;
    Sheet sheet_ = Sheet::None;
    bool confirm_open_ = false;
    QString confirm_heading_, confirm_message_, confirm_action_;
    std::function<void()> confirm_callback_;
    QString info_text_;
    QString sheet_heading_;
    QString resume_text_;
    bool resume_possible_ = false;
    bool session_file_ = false;

    QVariantMap screen_, controls_, amount_, lobby_;
};

} // namespace tallowick::app
