#pragma once

#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QScreen>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tallowick::ui {

// The safe-area insets of a screen: how far its available geometry (what the system leaves
// free of status bars, notches, navigation bars and task bars) lies inside its full geometry on
// each side. An available rectangle reaching outside the geometry gives no inset on that side.
QMarginsF safe_insets(const QRectF& geometry, const QRectF& available);

// What the platform offers that Qt Quick 6.4 has no QML API for, reachable from QML as
// `Platform`: writing and reading the clipboard, the primary screen's safe-area insets and the
// on-screen keyboard's height. Lengths are window pixels (device-independent); a screen that
// lays things out on the scaled canvas divides them by the canvas scale.
class Platform : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool mobile READ mobile CONSTANT)
    Q_PROPERTY(QString clipboard_text READ clipboard_text NOTIFY clipboard_changed)
    Q_PROPERTY(qreal safe_left READ safe_left NOTIFY insets_changed)
    Q_PROPERTY(qreal safe_top READ safe_top NOTIFY insets_changed)
    Q_PROPERTY(qreal safe_right READ safe_right NOTIFY insets_changed)
    Q_PROPERTY(qreal safe_bottom READ safe_bottom NOTIFY insets_changed)
    Q_PROPERTY(qreal keyboard_height READ keyboard_height NOTIFY keyboard_changed)
    Q_PROPERTY(bool keyboard_visible READ keyboard_visible NOTIFY keyboard_changed)

public:
    explicit Platform(QObject* parent = nullptr);

    // True on phones and tablets. Only there do screens inset themselves by the safe area: on a
    // desktop the available geometry leaves out the task bar, which a window already avoids.
    static constexpr bool mobile()
    {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
        return true;
#else
        return false;
#endif
    }

    QString clipboard_text() const;
    // Puts plain text on the system clipboard.
    Q_INVOKABLE void copy(const QString& text);

    QMarginsF insets() const
    {
        return insets_;
    }
    qreal safe_left() const
    {
        return insets_.left();
    }
    qreal safe_top() const
    {
        return insets_.top();
    }
    qreal safe_right() const
    {
        return insets_.right();
    }
    qreal safe_bottom() const
    {
        return insets_.bottom();
    }

    // The height of the on-screen keyboard while it is up, else 0.
    qreal keyboard_height() const;
    bool keyboard_visible() const;
    // Asks the platform to put the on-screen keyboard away (after a field is submitted).
    Q_INVOKABLE void hide_keyboard();

signals:
    void clipboard_changed();
    void insets_changed();
    void keyboard_changed();

private:
    void watch_screen(QScreen* screen);
    void refresh_insets();

    QPointer<QScreen> screen_;
    QMarginsF insets_;
};

} // namespace tallowick::ui
