#include "tips.h"

#include <algorithm>

namespace tallowick::ui {

QPointF tip_position(
    const QRectF& target, const QSizeF& bubble, const QSizeF& area, double gap, double margin)
{
    const double max_x = std::max(margin, area.width() - margin - bubble.width());
    const double x = std::clamp(target.center().x() - bubble.width() / 2, margin, max_x);
    double y = target.top() - gap - bubble.height();
    if (y < margin)
        y = target.bottom() + gap;
    const double max_y = std::max(margin, area.height() - margin - bubble.height());
    return { x, std::clamp(y, margin, max_y) };
}

Tips::Tips(QObject* parent)
    : QObject(parent)
{
    delay_.setSingleShot(true);
    delay_.setInterval(HOVER_DELAY_MS);
    linger_.setSingleShot(true);
    linger_.setInterval(LINGER_MS);
    connect(&delay_, &QTimer::timeout, this, [this] { set(target_, text_, true); });
    connect(&linger_, &QTimer::timeout, this, &Tips::clear);
}

void Tips::set(QQuickItem* target, const QString& text, bool visible)
{
    const bool was = shown_;
    const QQuickItem* old_target = target_;
    const QString old_text = text_;
    if (old_target != target) {
        if (target_)
            disconnect(target_, &QObject::destroyed, this, nullptr);
        // A widget that goes away takes its text with it.
        if (target)
            connect(target, &QObject::destroyed, this, &Tips::clear);
    }
    target_ = target;
    text_ = text;
    shown_ = visible;
    if (was != shown_ || old_target != target_ || old_text != text_)
        emit changed();
}

void Tips::hover(QQuickItem* target, const QString& text)
{
    if (held_ && shown())
        return;
    if (!target || text.isEmpty()) {
        clear();
        return;
    }
    if (target == quiet_)
        return;
    quiet_ = nullptr;
    if (shown() && target_ == target) {
        set(target, text, true);
        return;
    }
    // Moving from one widget to the next hides the old text and waits again for the new one.
    set(target, text, false);
    delay_.start();
}

void Tips::hold(QQuickItem* target, const QString& text)
{
    delay_.stop();
    linger_.stop();
    if (!target || text.isEmpty()) {
        clear();
        return;
    }
    held_ = true;
    set(target, text, true);
}

void Tips::release(QQuickItem* target)
{
    if (target && target == target_ && shown())
        linger_.start();
}

void Tips::leave(QQuickItem* target)
{
    if (target && target == target_ && !held_)
        clear();
}

void Tips::press(QQuickItem* target)
{
    if (target && target == target_)
        clear();
    quiet_ = target;
}

void Tips::clear()
{
    delay_.stop();
    linger_.stop();
    held_ = false;
    set(nullptr, QString(), false);
}

} // namespace tallowick::ui
