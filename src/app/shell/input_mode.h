#pragma once

#include <QObject>

namespace tallowick::app {

// Shows the keyboard focus ring only to people who use the keyboard: any key press turns the
// ring on, a mouse press or a touch turns it off. Installed on the application, it sees every
// event first and never consumes one.
class InputMode : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tallowick::app
