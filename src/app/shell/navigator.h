#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>
#include <string_view>

#include "app/shell/modal_stack.h"

namespace tallowick::app {

// The layers above the bare table and the ways between them. Each screen registers its own
// layer (whether it shows, what back does on it, its root item and focus control); the order
// of the layers is the navigator's, topmost first. The top open layer takes the back action
// and keyboard focus; the bare table below them all takes the keys no layer takes. The
// navigator also asks the confirmation questions: one at a time, on the topmost layer.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(QString top READ top NOTIFY top_changed)
    Q_PROPERTY(bool confirm_open READ confirm_open NOTIFY confirmation_changed)
    Q_PROPERTY(QString confirm_heading READ confirm_heading NOTIFY confirmation_changed)
    Q_PROPERTY(QString confirm_message READ confirm_message NOTIFY confirmation_changed)
    Q_PROPERTY(QString confirm_action READ confirm_action NOTIFY confirmation_changed)

public:
    // Every layer's name, topmost first. A layer registers under one of these names; a screen
    // the app does not have registers nothing, and its layer never opens.
    static constexpr std::array<std::string_view, 12> LAYER_ORDER = { "onboarding", "confirm",
        "learning", "support", "settings", "training", "review", "info", "menu", "bet", "lobby",
        "home" };

    using Layer = ModalStack::Layer;

    explicit Navigator(QObject* parent = nullptr);

    // Adds a screen's layer at its place in LAYER_ORDER.
    void add_layer(Layer layer);
    // What the bare table does with the back action and with the keys no layer takes.
    void set_base(std::function<void()> back, std::function<bool(int key)> keys);
    // What back does first when it reaches the lobby's place while the coach panel is
    // expanded: `collapse` folds the panel and returns whether it was expanded.
    void set_coach_collapse(std::function<bool()> collapse)
    {
        stack_.set_step_at(QStringLiteral("lobby"), std::move(collapse));
    }
    // The root of the screen tree, once the QML is loaded.
    void attach(QQuickItem* canvas) { stack_.setup(canvas); }

    QString top() const;
    bool is_open() const { return stack_.is_open(); }
    // Whether a screen registered the layer, and whether it is showing.
    bool has_layer(const QString& name) const;
    bool layer_open(const QString& name) const;
    // The close text of pages opened from the table, home or the lobby: where closing leads.
    QString return_text() const;
    QQuickItem* find(const QString& name) const { return stack_.find(name); }

    bool confirm_open() const { return confirm_open_; }
    QString confirm_heading() const { return confirm_heading_; }
    QString confirm_message() const { return confirm_message_; }
    QString confirm_action() const { return confirm_action_; }

    // Asks a question on top of everything; `accepted` runs when the user agrees.
    void confirm(const QString& heading, const QString& message, const QString& action,
        std::function<void()> accepted);
    // Drops an open question unanswered, without a redraw of its own (the app lost focus).
    void dismiss_confirmation();
    // The quit question of the bottom layers; accepting it closes the app.
    void ask_to_quit();

    // After a layer opened or closed: focus goes into the top layer and the rest of the screen
    // tree becomes unfocusable.
    void sync();
    // Asks every screen to redraw from the current state.
    void redraw() { emit redraw_requested(); }

    Q_INVOKABLE void accept_confirmation();
    Q_INVOKABLE void cancel_confirmation();
    Q_INVOKABLE void back();
    Q_INVOKABLE bool system_back(qint64 now_ms = -1);
    // A key press that no focused control took; returns whether it was used (or swallowed).
    Q_INVOKABLE bool key_pressed(int key, bool auto_repeat);
    // The window asks to close.
    Q_INVOKABLE void close_window() { emit close_requested(); }

signals:
    void top_changed();
    void confirmation_changed();
    void redraw_requested();
    // A question was answered or dropped: the computers may go on.
    void answered();
    void close_requested();

private:
    ModalStack stack_;
    std::function<bool(int)> base_keys_;
    QString last_top_;
    bool confirm_open_ = false;
    QString confirm_heading_, confirm_message_, confirm_action_;
    std::function<void()> confirm_callback_;
};

} // namespace tallowick::app
