#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tallowick::app {

class Navigator;
class TableSession;

// Shown at start-up when a table was left running: go on with it (paused), or set up a new
// one. A table file that cannot be restored says why and offers only the new table. Until the
// home screen exists, it stands in that place as the bottom layer.
class ResumeChoiceController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(bool open READ is_open NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool possible READ possible NOTIFY changed)

public:
    ResumeChoiceController(TableSession& session, Navigator& navigator, QObject* parent = nullptr);

    void register_layer();

    bool is_open() const { return open_; }
    QString text() const { return text_; }
    bool possible() const { return possible_; }

    // Looks at the saved table; returns whether there is one, and then shows the choice.
    bool offer();
    void dismiss();

    Q_INVOKABLE void resume();
    Q_INVOKABLE void new_table();

signals:
    void changed();
    void lobby_requested();

private:
    TableSession& session_;
    Navigator& navigator_;
    bool open_ = false;
    QString text_;
    bool possible_ = false;
};

} // namespace tallowick::app
