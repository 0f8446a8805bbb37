#pragma once

#include <QElapsedTimer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "ui/drag_scroll.h"

namespace tallowick::ui {

// A vertical scrolling container that can be dragged anywhere on its content (the kit's
// drag-to-scroll container). Children declared inside it go into `content`, whose height is
// the height of its children. Controls inside check `can_activate()` before acting on a tap.
class TouchScroll : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* content READ content CONSTANT)
    Q_PROPERTY(QQmlListProperty<QObject> content_data READ content_data)
    Q_PROPERTY(double offset READ offset NOTIFY offset_changed)
    Q_PROPERTY(double content_height READ content_height NOTIFY content_height_changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY dragging_changed)
    Q_PROPERTY(double scroll_bar_width READ scroll_bar_width CONSTANT)
    Q_CLASSINFO("DefaultProperty", "content_data")

public:
    static constexpr double SCROLL_BAR = 10.0;

    explicit TouchScroll(QQuickItem* parent = nullptr);

    QQuickItem* content() const { return content_; }
    QQmlListProperty<QObject> content_data();
    double offset() const { return state_.offset(); }
    double content_height() const { return content_height_; }
    bool dragging() const { return state_.dragging(); }
    double scroll_bar_width() const { return SCROLL_BAR; }

    Q_INVOKABLE bool can_activate() const;
    Q_INVOKABLE void reset_scroll(double value = 0.0);

    const DragScroll& state() const { return state_; }

signals:
    void offset_changed();
    void content_height_changed();
    void dragging_changed();

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void geometryChange(const QRectF& next, const QRectF& previous) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Feeds one pointer event to the state machine; returns whether it must be consumed.
    bool handle(QPointerEvent* event, bool from_filter);
    double now() const;
    void sync();
    void update_range();
    void on_frame();

    QQuickItem* content_ = nullptr;
    DragScroll state_;
    double content_height_ = 0.0;
    int point_id_ = -1;
    bool last_dragging_ = false;
    double last_offset_ = 0.0;
    QElapsedTimer clock_;
    QTimer frame_;
    double last_frame_ = 0.0;
};

} // namespace tallowick::ui
