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
    // The computer seat the details are about, or −1 (the action log, the user's seat).
    Q_PROPERTY(int opponent READ opponent NOTIFY open_changed)

public:
    using SheetController::SheetController;

    void register_layer() { register_sheet(QStringLiteral("info"), QStringLiteral("info_sheet")); }
    QString text() const { return text_; }
    int opponent() const { return opponent_; }
    void show_info(const QString& heading, const QString& text, int opponent = -1)
    {
        text_ = text;
        opponent_ = opponent;
        show(heading);
    }
    // "配置这位对手": settings open on this opponent.
    Q_INVOKABLE void configure()
    {
        if (opponent_ > 0)
            emit opponent_requested(opponent_);
    }

signals:
    void opponent_requested(int seat);

private:
    QString text_;
    int opponent_ = -1;
};

} // namespace tallowick::app
