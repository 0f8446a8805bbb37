#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "app/screens/settings/data_page.h"
#include "app/screens/settings/opponent_editor.h"
#include "base/json_util.h"

namespace tallowick::app {

class Navigator;

// The full-screen settings page. It edits one dictionary of preference values (the keys of the
// preference file) plus the opponents' profiles and names, and hands the edited dictionary back
// through `applied` when the user saves; it never writes a file itself. A category index leads
// to five pages: the table, looks and sound, the coach, the computer opponents (with the
// opponent editor and the published evaluation) and the data page with backup export and import.
class SettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(bool open READ is_open NOTIFY open_changed)
    Q_PROPERTY(int current_page READ current_page NOTIFY page_changed)
    Q_PROPERTY(QString heading READ heading NOTIFY page_changed)
    Q_PROPERTY(QString back_text READ back_text NOTIFY page_changed)
    Q_PROPERTY(QString context READ context NOTIFY open_changed)
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QVariantMap values READ control_values NOTIFY values_changed)
    Q_PROPERTY(bool dirty READ dirty NOTIFY values_changed)
    Q_PROPERTY(QString summary READ summary NOTIFY values_changed)
    Q_PROPERTY(QString cancel_text READ cancel_text NOTIFY values_changed)
    Q_PROPERTY(tallowick::app::OpponentEditor* editor READ editor CONSTANT)
    Q_PROPERTY(tallowick::app::DataPage* data READ data CONSTANT)
    Q_PROPERTY(bool evidence_shown READ evidence_shown NOTIFY evidence_changed)
    Q_PROPERTY(QString evidence_text READ evidence_text CONSTANT)

public:
    // The category pages, in order.
    enum Page { INDEX = -1, TABLE = 0, LOOKS = 1, COACH = 2, OPPONENTS = 3, DATA = 4 };
    static constexpr const char* CONTEXT_DEFAULT = "应用于本机的所有练习桌";
    static constexpr const char* CONTEXT_TABLE = "当前牌桌暂停中 · 保存后返回原来的位置";

    // `evidence` is the published evaluation document (null when it is missing).
    SettingsController(Navigator& navigator, DataPage* data, const Json& evidence,
        QObject* parent = nullptr);

    void register_layer();

    // Shows the page with `current` (a key missing there takes its default), for a table of
    // `players` seats, on the category index. `context` is the caption under the heading.
    void open_with(const Json& current, int players, const QString& context);
    // The edited values: one entry per control (`bb` as a boolean), the default level, the
    // opponents' profiles and the names as typed.
    Json values() const;

    bool is_open() const { return open_; }
    int current_page() const { return page_; }
    QString heading() const;
    QString back_text() const;
    QString context() const { return context_; }
    QVariantList categories() const;
    QVariantMap control_values() const { return controls_; }
    bool dirty() const { return values() != initial_; }
    QString summary() const;
    QString cancel_text() const;
    OpponentEditor* editor() const { return editor_; }
    DataPage* data() const { return data_; }
    bool evidence_shown() const { return evidence_shown_; }
    QString evidence_text() const { return evidence_; }

    // The rows of a category page: {key, kind ("picker" or "switch"), title, hint, items,
    // hidden}.
    Q_INVOKABLE QVariantList rows(int page) const;
    // A picker's choice (an index) or a switch's state (a boolean).
    Q_INVOKABLE void set_value(const QString& key, const QVariant& value);
    // −1 shows the index, 0..4 that category.
    Q_INVOKABLE void select_page(int index);
    // Opens on a category ("table", "looks", "coach", "opponents", "data" or its index); the
    // other screens use it to land on a page.
    Q_INVOKABLE void open(const QVariant& category);
    // Closes the file dialog, else goes from a category to the index, else cancels.
    Q_INVOKABLE void back();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void save();
    // Every control, the names and the profiles from the defaults; nothing is saved yet.
    Q_INVOKABLE void reset_defaults();
    Q_INVOKABLE void toggle_evidence();

    // Closes the page after its values were applied.
    void close();

signals:
    void open_changed();
    void page_changed();
    void values_changed();
    void evidence_changed();
    // The user pressed "保存设置": the shell applies `values()` and closes the page.
    void applied();
    void cancelled();
    // Asks the shell to open the page on `page` (the shell knows the values and the table).
    void open_requested(int page);

private:
    void fill(const Json& current);

    Navigator& navigator_;
    OpponentEditor* editor_;
    DataPage* data_;
    QString evidence_;
    bool open_ = false;
    int page_ = INDEX;
    QString context_ = QString::fromUtf8(CONTEXT_DEFAULT);
    QVariantMap controls_;
    Json initial_;
    bool evidence_shown_ = false;
};

} // namespace tallowick::app
