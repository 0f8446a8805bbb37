#include "platform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <algorithm>

namespace tallowick::ui {

QMarginsF safe_insets(const QRectF& geometry, const QRectF& available)
{
    if (geometry.isEmpty() || available.isEmpty())
        return {};
    return { std::max(0.0, available.left() - geometry.left()),
        std::max(0.0, available.top() - geometry.top()),
        std::max(0.0, geometry.right() - available.right()),
        std::max(0.0, geometry.bottom() - available.bottom()) };
}

Platform::Platform(QObject* parent)
    : QObject(parent)
{
    connect(
        QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &Platform::clipboard_changed);
    QInputMethod* input = QGuiApplication::inputMethod();
    connect(input, &QInputMethod::keyboardRectangleChanged, this, &Platform::keyboard_changed);
    connect(input, &QInputMethod::visibleChanged, this, &Platform::keyboard_changed);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &Platform::watch_screen);
    watch_screen(QGuiApplication::primaryScreen());
}

QString Platform::clipboard_text() const
{
    return QGuiApplication::clipboard()->text();
}

void Platform::copy(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

qreal Platform::keyboard_height() const
{
    const QInputMethod* input = QGuiApplication::inputMethod();
    return input->isVisible() ? std::max<qreal>(0, input->keyboardRectangle().height()) : 0;
}

bool Platform::keyboard_visible() const
{
    return keyboard_height() > 0;
}

void Platform::hide_keyboard()
{
    QGuiApplication::inputMethod()->hide();
}

void Platform::watch_screen(QScreen* screen)
{
    if (screen_)
        disconnect(screen_, nullptr, this, nullptr);
    screen_ = screen;
    if (screen) {
        connect(screen, &QScreen::geometryChanged, this, &Platform::refresh_insets);
        connect(screen, &QScreen::availableGeometryChanged, this, &Platform::refresh_insets);
    }
    refresh_insets();
}

void Platform::refresh_insets()
{
    const QMarginsF insets
        = screen_ ? safe_insets(screen_->geometry(), screen_->availableGeometry()) : QMarginsF();
    if (insets != insets_) {
        insets_ = insets;
        emit insets_changed();
    }
}

} // namespace tallowick::ui
