#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/screens/lobby/opponent_list.h"

namespace tallowick::app {

class Navigator;
class PreferencesService;
class TableSession;

// The lobby: how many seats, how deep, who the computer opponents are, and the start button,
// which replaces a running (or saved) table only after asking.
class LobbyController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(bool open READ is_open NOTIFY open_changed)
    Q_PROPERTY(int count READ count NOTIFY lobby_changed)
    Q_PROPERTY(int depth_index READ depth_index NOTIFY lobby_changed)
    Q_PROPERTY(tallowick::app::OpponentList* opponents READ opponents CONSTANT)
    Q_PROPERTY(QString summary READ summary NOTIFY lobby_changed)
    Q_PROPERTY(QString start_text READ start_text NOTIFY lobby_changed)
    Q_PROPERTY(QString back_text READ back_text NOTIFY lobby_changed)

public:
    LobbyController(TableSession& session, PreferencesService& prefs, Navigator& navigator,
        QObject* parent = nullptr);

    void register_layer();

    bool is_open() const { return open_; }
    int count() const { return count_; }
    int depth() const { return depth_; }
    int depth_index() const;
    OpponentList* opponents() const { return opponents_; }
    QString summary() const { return summary_; }
    QString start_text() const { return start_text_; }
    QString back_text() const { return back_text_; }

    void open_lobby();
    // A table was started or resumed: the lobby closes and offers that table next time.
    void table_started();
    // Every text from the selection, the opponents' settings and the saving status.
    void update();

    Q_INVOKABLE void close();
    Q_INVOKABLE void select_count(int count);
    Q_INVOKABLE void select_depth(int index);
    Q_INVOKABLE void commit();
    // The opponents' link (seat 1) or a grid cell: settings open on that opponent.
    Q_INVOKABLE void configure(int seat) { emit opponent_requested(seat); }

signals:
    void open_changed();
    void lobby_changed();
    // The lobby is about to open over whatever was showing.
    void opening();
    void opponent_requested(int seat);

private:
    TableSession& session_;
    PreferencesService& prefs_;
    Navigator& navigator_;
    OpponentList* opponents_;
    bool open_ = false;
    int count_;
    int depth_;
    QString summary_, start_text_, back_text_;
};

} // namespace tallowick::app
