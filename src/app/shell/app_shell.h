#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariantMap>
#include <memory>

#include "app/screens/bet_sheet/bet_sheet_controller.h"
#include "app/screens/info_sheet/info_sheet_controller.h"
#include "app/screens/lobby/lobby_controller.h"
#include "app/screens/menu_sheet/menu_sheet_controller.h"
#include "app/screens/resume_choice/resume_choice_controller.h"
#include "app/screens/table/table_controller.h"
#include "app/services/cue_player.h"
#include "app/services/preferences_service.h"
#include "app/services/table_session.h"
#include "app/services/training_store_service.h"
#include "app/shell/navigator.h"

namespace tallowick::app {

class InputMode;

// The program's root object: makes the services and one controller per screen, lets each
// screen register its layer with the navigator, and wires them together through their
// signals. It holds no screen's state. Main.qml receives the navigator and the controllers as
// its initial properties (`initial_properties`).
class AppShell : public QObject {
    Q_OBJECT

public:
    using Options = TableSession::Options;

    explicit AppShell(Options options, QObject* parent = nullptr);
    ~AppShell() override;

    // What Main.qml is given: its title, the navigator and every screen's controller.
    QVariantMap initial_properties(const QString& title);
    // Start-up once the QML is loaded: the navigator gets the screen tree, and the lobby opens,
    // or the resume choice when a saved table exists.
    void attach(QQuickItem* canvas);
    // The app was paused by the system or lost window focus, or got it back.
    void focus_changed(bool focused);
    // The headless end-to-end run: plays one two-seat hand through the screen's buttons and
    // deals the next. Prints the result line and returns the exit status.
    int run_smoke_test();

    PreferencesService& prefs() { return *prefs_; }
    CuePlayer& cues() { return *cues_; }
    TrainingStoreService& training() { return *training_; }
    TableSession& session() { return *session_; }
    Navigator& navigator() { return *navigator_; }
    TableController& table() { return *table_; }
    BetSheetController& bet_sheet() { return *bet_sheet_; }
    LobbyController& lobby() { return *lobby_; }
    MenuSheetController& menu_sheet() { return *menu_sheet_; }
    InfoSheetController& info_sheet() { return *info_sheet_; }
    ResumeChoiceController& resume_choice() { return *resume_choice_; }

signals:
    void quit_requested();

private:
    // Hands the preferences to the canvas, the cue player and the amounts.
    void apply_preferences();
    void redraw();
    // The window closes (or the quit question was accepted, or the system asked the program to
    // end): everything is saved once, then quit; later requests change nothing.
    void close();
    void wire();

    bool effects_;
    bool closed_ = false;
    std::unique_ptr<PreferencesService> prefs_;
    std::unique_ptr<CuePlayer> cues_;
    std::unique_ptr<TrainingStoreService> training_;
    std::unique_ptr<TableSession> session_;
    std::unique_ptr<Navigator> navigator_;
    std::unique_ptr<TableController> table_;
    std::unique_ptr<BetSheetController> bet_sheet_;
    std::unique_ptr<LobbyController> lobby_;
    std::unique_ptr<MenuSheetController> menu_sheet_;
    std::unique_ptr<InfoSheetController> info_sheet_;
    std::unique_ptr<ResumeChoiceController> resume_choice_;
    std::unique_ptr<InputMode> input_mode_; // focus ring for keyboard users
};

} // namespace tallowick::app
