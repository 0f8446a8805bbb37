#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "ui/painted.h"

namespace tallowick::ui {

class CardView;

// The transparent layer over the table that flies cards and chip stacks between widgets and
// outlines the seat to act with a slow breathing glow. It is idle (no per-frame work) unless a
// flight is under way or an actor is outlined and not paused.
class TableMotion : public tallowick::ui::Painted {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int flight_count READ flight_count NOTIFY flights_changed)
    Q_PROPERTY(int pending_count READ pending_count NOTIFY flights_changed)
    Q_PROPERTY(bool running READ running NOTIFY running_changed)
    Q_PROPERTY(double breath READ breath NOTIFY flights_changed)

public:
    static constexpr double DEAL_SECONDS = 0.18;
    static constexpr double BREATH_PERIOD = 1.2;

    explicit TableMotion(QQuickItem* parent = nullptr);
    ~TableMotion() override;

    // A face-down card flies from `origin` to `target`, which stays hidden until it lands.
    Q_INVOKABLE void deal(QQuickItem* origin, CardView* target, double delay);
    // Three gold chips fly from `origin` (an item or a point in this layer) to `target`.
    Q_INVOKABLE void chips(const QString& kind, const QVariant& origin, QQuickItem* target,
        double duration, double delay = 0.0);
    // Outlines `panel` (none removes the outline); a new panel restarts the breathing.
    Q_INVOKABLE void set_actor(QQuickItem* panel, bool paused);
    // Drops every flight, shows every hidden target again and forgets the actor.
    Q_INVOKABLE void clear();
    // One per-frame step of `dt` seconds; the layer's own timer calls it while running.
    Q_INVOKABLE void advance(double dt);

    int flight_count() const { return static_cast<int>(flights_.size()); }
    int pending_count() const;
    bool running() const { return timer_.isActive(); }
    double breath() const { return breath_; }
    // The actor outline's border opacity for the current breath.
    double actor_opacity() const;
    QQuickItem* actor() const { return actor_; }
    // The flying cards currently shown (started deal flights).
    std::vector<const CardView*> flying_cards() const;

    void paint(QPainter* painter) override;

signals:
    void flights_changed();
    void running_changed();

private:
    QRectF painted_;
    struct Flight {
        QString kind;
        QPointer<QQuickItem> from_item;
        QPointF from_point;
        QPointer<QQuickItem> to;
        double duration = 0.0;
        double age = 0.0;
        CardView* card = nullptr; // the flying card of a deal, owned by this layer
    };

    QPointF centre_of(const QPointer<QQuickItem>& item, QPointF fallback) const;
    QPointF position(const Flight& flight) const;
    // What the layer draws now: the actor's border and the flying chips. A tick repaints only
    // this and what the last paint covered, not the whole table.
    QRectF covered() const;
    void land(Flight& flight);
    void sync_running();
    void on_frame();

    std::vector<Flight> flights_;
    QPointer<QQuickItem> actor_;
    bool paused_ = false;
    double breath_ = 0.0;
    QTimer timer_;
    QElapsedTimer clock_;
    bool was_running_ = false;
};

} // namespace tallowick::ui
