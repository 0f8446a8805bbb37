#include "app/screens/menu_sheet/menu_sheet_controller.h"

#include "app/services/preferences_service.h"
#include "app/shell/navigator.h"

namespace tallowick::app {

MenuSheetController::MenuSheetController(
    Navigator& navigator, TableSession& session, PreferencesService& prefs, QObject* parent)
    : SheetController(navigator, session, parent)
    , prefs_(prefs)
{
    connect(&prefs_, &PreferencesService::changed, this, &MenuSheetController::unit_changed);
}

int MenuSheetController::unit() const
{
    return prefs_.prefs().use_bb ? 1 : 0;
}

void MenuSheetController::open_menu()
{
    if (navigator_.is_open())
        return;
    show(QStringLiteral("牌桌菜单"));
}

void MenuSheetController::set_unit(int index)
{
    prefs_.set_unit(index);
}

void MenuSheetController::action_log()
{
    dismiss();
    emit action_log_requested();
}

void MenuSheetController::help()
{
    dismiss();
    emit help_requested();
}

} // namespace tallowick::app
