#include "app/screens/sheet_controller.h"

#include "app/services/table_session.h"
#include "app/shell/navigator.h"

namespace tallowick::app {

SheetController::SheetController(Navigator& navigator, TableSession& session, QObject* parent)
    : QObject(parent)
    , navigator_(navigator)
    , session_(session)
{
}

void SheetController::register_sheet(
    const QString& layer, const QString& item, const QString& focus)
{
    navigator_.add_layer({ layer, [this] { return open_; }, [this] { close(); }, item, focus });
}

void SheetController::show(const QString& heading)
{
    emit opening();
    open_ = true;
    heading_ = heading;
    emit open_changed();
    navigator_.sync();
    navigator_.redraw();
}

void SheetController::close()
{
    if (!open_)
        return;
    emit closing();
    open_ = false;
    emit open_changed();
    navigator_.sync();
    navigator_.redraw();
    session_.schedule_computer();
}

void SheetController::dismiss()
{
    if (!open_)
        return;
    open_ = false;
    emit open_changed();
}

} // namespace tallowick::app
