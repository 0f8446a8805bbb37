#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/screens/sheet_controller.h"

namespace tallowick::app {

class PreferencesService;

// The table menu: the new-table entry, the hand's action log and the money unit switch.
class MenuSheetController : public tallowick::app::SheetController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(int unit READ unit NOTIFY unit_changed)

public:
    MenuSheetController(Navigator& navigator, TableSession& session, PreferencesService& prefs,
        QObject* parent = nullptr);

    void register_layer() { register_sheet(QStringLiteral("menu"), QStringLiteral("menu_sheet")); }
    // 0 chips, 1 big blinds.
    int unit() const;

    // Opens the menu unless another layer is showing.
    void open_menu();
    Q_INVOKABLE void set_unit(int index);
    Q_INVOKABLE void new_table() { emit lobby_requested(); }
    // The log takes the menu's place, without the computers stepping in between.
    Q_INVOKABLE void action_log();
    // The help on table play takes the menu's place.
    Q_INVOKABLE void help();

signals:
    void unit_changed();
    void lobby_requested();
    void action_log_requested();
    void help_requested();

private:
    PreferencesService& prefs_;
};

} // namespace tallowick::app
