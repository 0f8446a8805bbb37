#include "ui/table_motion.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/card_view.h"
#include "ui/chip_art.h"
#include "ui/style.h"

namespace tallowick::ui {

TableMotion::TableMotion(QQuickItem* parent)
    : Painted(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, &TableMotion::on_frame);
}

TableMotion::~TableMotion()
{
    for (Flight& flight : flights_) {
        if (flight.to)
            if (auto* card = qobject_cast<CardView*>(flight.to.data()))
                card->set_waiting(false);
    }
}

void TableMotion::deal(QQuickItem* origin, CardView* target, double delay)
{
    if (target == nullptr)
        return;
    auto* card = new CardView(this);
    card->set_motion(false);
    card->set_card(CardView::FACE_DOWN, false, false);
    card->setVisible(false);
    target->set_waiting(true);
    flights_.push_back({ QStringLiteral("deal"), origin, {}, target, DEAL_SECONDS, -delay, card });
    emit flights_changed();
    sync_running();
}

void TableMotion::chips(
    const QString& kind, const QVariant& origin, QQuickItem* target, double duration, double delay)
{
    Flight flight { kind, nullptr, {}, target, std::max(duration, 0.001), -delay, nullptr };
    if (auto* item = origin.value<QQuickItem*>())
        flight.from_item = item;
    else
        flight.from_point = origin.toPointF();
    flights_.push_back(flight);
    emit flights_changed();
    sync_running();
}

void TableMotion::set_actor(QQuickItem* panel, bool paused)
{
    if (panel != actor_)
        breath_ = 0.0;
    actor_ = panel;
    paused_ = paused;
    update();
    sync_running();
}

void TableMotion::clear()
{
    for (Flight& flight : flights_) {
        if (auto* card = qobject_cast<CardView*>(flight.to.data()); card && flight.card)
            card->set_waiting(false);
        delete flight.card;
    }
    flights_.clear();
    actor_ = nullptr;
    paused_ = false;
    emit flights_changed();
    update();
    sync_running();
}

int TableMotion::pending_count() const
{
    return static_cast<int>(std::count_if(
        flights_.begin(), flights_.end(), [](const Flight& f) { return f.card != nullptr; }));
}

std::vector<const CardView*> TableMotion::flying_cards() const
{
    std::vector<const CardView*> cards;
    for (const Flight& flight : flights_)
        if (flight.card && flight.card->isVisible())
            cards.push_back(flight.card);
    return cards;
}

double TableMotion::actor_opacity() const
{
    if (paused_)
        return 0.6;
    return 0.675 - 0.325 * std::cos(2.0 * std::numbers::pi * breath_ / BREATH_PERIOD);
}

QPointF TableMotion::centre_of(const QPointer<QQuickItem>& item, QPointF fallback) const
{
    if (!item)
        return fallback;
    return item->mapRectToItem(this, QRectF(0, 0, item->width(), item->height())).center();
}

QPointF TableMotion::position(const Flight& flight) const
{
    const double progress = std::clamp(flight.age / flight.duration, 0.0, 1.0);
    const QPointF from = centre_of(flight.from_item, flight.from_point);
    const QPointF to = centre_of(flight.to, from);
    return from + (to - from) * progress;
}

void TableMotion::land(Flight& flight)
{
    if (auto* card = qobject_cast<CardView*>(flight.to.data()); card && flight.card)
        card->set_waiting(false);
    delete flight.card;
    flight.card = nullptr;
}

void TableMotion::advance(double dt)
{
    if (!paused_)
        breath_ = std::fmod(breath_ + dt, BREATH_PERIOD);
    bool changed = false;
    for (auto i = static_cast<std::ptrdiff_t>(flights_.size()) - 1; i >= 0; --i) {
        Flight& flight = flights_[static_cast<std::size_t>(i)];
        flight.age += dt;
        if (flight.age >= flight.duration) {
            land(flight);
            flights_.erase(flights_.begin() + i);
            changed = true;
            continue;
        }
        if (flight.card && flight.age >= 0) {
            QSizeF size(26, 38);
            if (flight.to)
                size = flight.to
                           ->mapRectToItem(
                               this, QRectF(0, 0, flight.to->width(), flight.to->height()))
                           .size();
            const QPointF at = position(flight);
            flight.card->setSize(size);
            flight.card->setPosition(at - QPointF(size.width() / 2, size.height() / 2));
            flight.card->setVisible(true);
        }
    }
    if (changed)
        emit flights_changed();
    const QRectF now = covered();
    const QRectF dirty = painted_.united(now);
    painted_ = now;
    if (!dirty.isEmpty())
        update(dirty.adjusted(-2, -2, 2, 2).toAlignedRect());
    sync_running();
}

QRectF TableMotion::covered() const
{
    QRectF area;
    if (actor_ && actor_->isVisible())
        area = actor_->mapRectToItem(this, QRectF(0, 0, actor_->width(), actor_->height()))
                   .adjusted(-4, -4, 4, 4);
    // A stack of flying chips reaches 8 px left of its point, 12 right and 12 above.
    for (const Flight& flight : flights_)
        if (!flight.card && flight.age >= 0)
            area = area.united(QRectF(position(flight) - QPointF(16, 16), QSizeF(32, 32)));
    return area;
}

void TableMotion::on_frame()
{
    const double dt = static_cast<double>(clock_.restart()) / 1000.0;
    advance(std::min(dt, 0.1));
}

void TableMotion::sync_running()
{
    const bool needed = !flights_.empty() || (actor_ && !paused_);
    if (needed && !timer_.isActive()) {
        clock_.start();
        timer_.start();
    } else if (!needed && timer_.isActive()) {
        timer_.stop();
    }
    if (running() != was_running_) {
        was_running_ = running();
        emit running_changed();
    }
}

void TableMotion::paint(QPainter* painter)
{
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    if (actor_ && actor_->isVisible()) {
        const QRectF rect
            = actor_->mapRectToItem(this, QRectF(0, 0, actor_->width(), actor_->height()))
                  .adjusted(-2, -2, 2, 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(with_alpha(Style::instance()->GOLD, actor_opacity()), 3));
        p.drawRoundedRect(rect, 10, 10);
    }
    for (const Flight& flight : flights_)
        if (!flight.card && flight.age >= 0)
            draw_flying_chips(p, position(flight));
}

} // namespace tallowick::ui
