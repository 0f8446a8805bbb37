#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/screens/sheet_controller.h"

namespace tallowick::app {

// Seat details and the hand's action log: a heading over a plain text.
class InfoSheetController : public tallowick::app::SheetController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(QString text READ text NOTIFY open_changed)

public:
    using SheetController::SheetController;

    void register_layer() { register_sheet(QStringLiteral("info"), QStringLiteral("info_sheet")); }
    QString text() const { return text_; }
    void show_info(const QString& heading, const QString& text)
    {
        text_ = text;
        show(heading);
    }

private:
    QString text_;
};

} // namespace tallowick::app
