#include "app/shell/input_mode.h"

#include <QEvent>

#include "ui/style.h"

namespace tallowick::app {

bool InputMode::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        ui::Style::instance()->show_focus(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        ui::Style::instance()->show_focus(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tallowick::app
