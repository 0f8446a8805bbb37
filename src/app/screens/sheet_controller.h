#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tallowick::app {

class Navigator;
class TableSession;

// What every bottom sheet over the table shares: it opens with a heading as a layer of its
// own, its back action and the sheet's "收起" button close it, and closing lets the computers
// go on. The sheets' controllers derive from it.
class SheetController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool open READ is_open NOTIFY open_changed)
    Q_PROPERTY(QString heading READ heading NOTIFY open_changed)

public:
    SheetController(Navigator& navigator, TableSession& session, QObject* parent = nullptr);

    bool is_open() const { return open_; }
    QString heading() const { return heading_; }

    // The user closed the sheet.
    Q_INVOKABLE void close();
    // Closes the sheet without a redraw of its own, as part of another move.
    void dismiss();

signals:
    void open_changed();
    // The sheet is about to open, or to close at the user's request.
    void opening();
    void closing();

protected:
    // Adds the sheet's layer: its root item and the control that takes focus when it opens
    // (its close button unless the sheet names another).
    void register_sheet(const QString& layer, const QString& item,
        const QString& focus = QStringLiteral("sheet_close"));
    void show(const QString& heading);

    Navigator& navigator_;
    TableSession& session_;

private:
    bool open_ = false;
    QString heading_;
};

} // namespace tallowick::app
