#include "ui/touch_scroll.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

namespace tallowick::ui {

namespace {

void append_content(QQmlListProperty<QObject>* list, QObject* object)
{
    auto* self = static_cast<TouchScroll*>(list->object);
    object->setParent(self->content());
    if (auto* item = qobject_cast<QQuickItem*>(object))
        item->setParentItem(self->content());
}

qsizetype count_content(QQmlListProperty<QObject>* list)
{
    return static_cast<TouchScroll*>(list->object)->content()->children().size();
}

QObject* content_at(QQmlListProperty<QObject>* list, qsizetype index)
{
    return static_cast<TouchScroll*>(list->object)->content()->children().at(index);
}

bool is_press(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::TouchBegin;
}

bool is_release(QEvent::Type type)
{
    return type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd
        || type == QEvent::TouchCancel;
}

} // namespace

TouchScroll::TouchScroll(QQuickItem* parent)
    : QQuickItem(parent)
    , content_(new QQuickItem(this))
{
    setClip(true);
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    clock_.start();
    frame_.setTimerType(Qt::PreciseTimer);
    frame_.setInterval(16);
    connect(&frame_, &QTimer::timeout, this, &TouchScroll::on_frame);
    connect(content_, &QQuickItem::childrenRectChanged, this, &TouchScroll::update_range);
}

QQmlListProperty<QObject> TouchScroll::content_data()
{
    return { this, nullptr, &append_content, &count_content, &content_at, nullptr };
}

bool TouchScroll::can_activate() const
{
    return state_.can_activate(now());
}

void TouchScroll::reset_scroll(double value)
{
    state_.reset(value);
    frame_.stop();
    sync();
}

double TouchScroll::now() const
{
    return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

bool TouchScroll::handle(QPointerEvent* event, bool from_filter)
{
    if (event->pointCount() == 0)
        return false;
    const QEventPoint& point = event->point(0);
    const QPointF local = mapFromScene(point.scenePosition());
    const QEvent::Type type = event->type();
    bool consume = false;
    if (is_press(type)) {
        if (auto* mouse = dynamic_cast<QMouseEvent*>(event);
            mouse && mouse->button() != Qt::LeftButton)
            return false;
        // A control that keeps the grab hides its release from this filter, so a new press of
        // the same pointer ends the old tracking first.
        if (state_.tracking() && (point.id() == point_id_ || dynamic_cast<QMouseEvent*>(event)))
            state_.release(now());
        const bool inside = local.x() >= 0 && local.x() < width() - SCROLL_BAR && local.y() >= 0
            && local.y() < height();
        if (inside && state_.press(local.y(), now())) {
            point_id_ = point.id();
            frame_.stop();
        }
        consume = !from_filter;
    } else if (point.id() == point_id_ || !state_.tracking()) {
        if (is_release(type)) {
            consume = state_.dragging();
            state_.release(now());
            point_id_ = -1;
            if (state_.flinging()) {
                last_frame_ = now();
                frame_.start();
            }
        } else {
            consume = state_.move(local.y(), now());
            if (consume && from_filter)
                event->setExclusiveGrabber(point, this);
        }
    }
    sync();
    if (consume)
        event->accept();
    return consume;
}

bool TouchScroll::childMouseEventFilter(QQuickItem*, QEvent* event)
{
    if (!isVisible())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return handle(static_cast<QPointerEvent*>(event), true);
    case QEvent::TouchCancel:
        state_.release(now());
        sync();
        return false;
    default:
        return false;
    }
}

void TouchScroll::mousePressEvent(QMouseEvent* event)
{
    handle(event, false);
}
void TouchScroll::mouseMoveEvent(QMouseEvent* event)
{
    handle(event, false);
}
void TouchScroll::mouseReleaseEvent(QMouseEvent* event)
{
    handle(event, false);
}
void TouchScroll::touchEvent(QTouchEvent* event)
{
    handle(event, false);
}

void TouchScroll::mouseUngrabEvent()
{
    if (state_.tracking() && !state_.dragging()) {
        state_.release(now());
        sync();
    }
}

void TouchScroll::wheelEvent(QWheelEvent* event)
{
    state_.wheel();
    frame_.stop();
    const QPoint pixels = event->pixelDelta();
    const double delta = !pixels.isNull() ? -pixels.y() : -event->angleDelta().y() / 120.0 * 60.0;
    state_.scroll_by(delta);
    sync();
    event->accept();
}

void TouchScroll::geometryChange(const QRectF& next, const QRectF& previous)
{
    QQuickItem::geometryChange(next, previous);
    content_->setWidth(next.width() - SCROLL_BAR);
    update_range();
}

void TouchScroll::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && !value.boolValue) {
        state_.stop();
        frame_.stop();
        point_id_ = -1;
        sync();
    }
}

void TouchScroll::update_range()
{
    const QRectF rect = content_->childrenRect();
    const double height_now = std::max(0.0, rect.y() + rect.height());
    if (height_now != content_height_) {
        content_height_ = height_now;
        content_->setHeight(height_now);
        emit content_height_changed();
    }
    state_.set_max_offset(content_height_ - height());
    sync();
}

void TouchScroll::on_frame()
{
    const double t = now();
    const bool moving = state_.tick(t - last_frame_);
    last_frame_ = t;
    if (!moving)
        frame_.stop();
    sync();
}

void TouchScroll::sync()
{
    content_->setY(-state_.offset());
    if (state_.offset() != last_offset_) {
        last_offset_ = state_.offset();
        emit offset_changed();
    }
    if (state_.dragging() != last_dragging_) {
        last_dragging_ = state_.dragging();
        emit dragging_changed();
    }
}

} // namespace tallowick::ui
