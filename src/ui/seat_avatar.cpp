#include "ui/seat_avatar.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <numbers>

#include "ui/style.h"

namespace tallowick::ui {

namespace {

struct SlotLook {
    const char* slug;
    QRgb accent;
};

constexpr std::array<SlotLook, SeatAvatar::SLOTS> LOOKS = { {
    { "xiaoxia", 0xf28c6b },
    { "alan", 0x7fa7c9 },
    { "milo", 0xa08bd8 },
    { "qinghe", 0x7cd7b7 },
    { "noah", 0x4fb3b0 },
    { "chengzi", 0xf2a63b },
    { "ache", 0xe0697a },
    { "xingye", 0x5b6fc7 },
} };

} // namespace

SeatAvatar::SeatAvatar(QQuickItem* parent)
    : Painted(parent)
{
}

int SeatAvatar::slot_of(int seat)
{
    return ((seat - 1) % SLOTS + SLOTS) % SLOTS;
}

QString SeatAvatar::slug(int seat)
{
    return QString::fromLatin1(LOOKS[static_cast<std::size_t>(slot_of(seat))].slug);
}

QColor SeatAvatar::accent_of(int seat)
{
    return QColor(LOOKS[static_cast<std::size_t>(slot_of(seat))].accent);
}

void SeatAvatar::setup(int seat, const QString& name)
{
    const QString initial = name.isEmpty() ? QString() : QString(name.at(0));
    const bool changed_now = seat != seat_ || initial != initial_ || name != name_;
    seat_ = seat;
    name_ = name;
    initial_ = name.isEmpty()                             ? QString()
        : name.at(0).isHighSurrogate() && name.size() > 1 ? name.left(2)
                                                          : QString(name.at(0));
    if (portrait_seat_ != seat_) {
        portrait_seat_ = seat_;
        const QString path = QStringLiteral(":/assets/art/avatars/%1.png").arg(slug(seat_));
        portrait_ = QFile::exists(path) ? QImage(path) : QImage();
    }
    if (changed_now) {
        emit changed();
        update();
    }
}

void SeatAvatar::set_active(bool on)
{
    if (on == active_)
        return;
    active_ = on;
    emit changed();
    update();
}

void SeatAvatar::paint(QPainter* painter)
{
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = std::min(width(), height()) / 2 - 1;
    const QPointF c(width() / 2, height() / 2);
    const QColor tone = accent();
    p.setPen(Qt::NoPen);
    p.setBrush(active_ ? Style::instance()->GOLD : darkened(tone, 0.15));
    p.drawEllipse(c, radius, radius);
    p.setBrush(darkened(tone, 0.62));
    p.drawEllipse(c, radius - 2, radius - 2);
    if (!portrait_.isNull()) {
        const double side = 2 * (radius - 3);
        QPainterPath clip;
        clip.addEllipse(c, radius - 3, radius - 3);
        p.setClipPath(clip);
        p.drawImage(QRectF(c.x() - side / 2, c.y() - side / 2, side, side), portrait_);
        return;
    }
    const int size = std::max(10, static_cast<int>(1.05 * radius));
    const QFont f = font(size, true);
    p.setFont(f);
    p.setPen(lightened(tone, 0.35));
    const double w = QFontMetricsF(f).horizontalAdvance(initial_);
    p.drawText(QPointF(c.x() - w / 2, c.y() + 0.36 * size), initial_);
}

SeatBadge::SeatBadge(QQuickItem* parent)
    : Painted(parent)
    , tint_(Style::instance()->GOLD)
{
}

void SeatBadge::set_text(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    emit changed();
    update();
}

void SeatBadge::set_tint(const QColor& tint)
{
    if (tint == tint_)
        return;
    tint_ = tint;
    emit changed();
    update();
}

int SeatBadge::font_size() const
{
    const double radius = std::min(width(), height()) / 2 - 2;
    return std::max(10, static_cast<int>(radius * (text_.size() > 1 ? 0.8 : 1.12)));
}

void SeatBadge::geometryChange(const QRectF& next, const QRectF& previous)
{
    Painted::geometryChange(next, previous);
    emit changed();
}

void SeatBadge::paint(QPainter* painter)
{
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min(width(), height()) / 2 - 2;
    const QPointF c(width() / 2, height() / 2 - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 77));
    p.drawEllipse(c + QPointF(0, 2), radius, radius);
    p.setBrush(darkened(tint_, 0.65));
    p.drawEllipse(c, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tint_, 1.5));
    p.drawEllipse(c, radius - 1, radius - 1);
    p.setPen(QPen(tint_, 2));
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(c + dir * (radius - 3), c + dir * (radius - 1));
    }
    const int size = font_size();
    const QFont f = font(size, true);
    p.setFont(f);
    p.setPen(Style::instance()->TEXT);
    const double w = QFontMetricsF(f).horizontalAdvance(text_);
    p.drawText(QPointF(c.x() - w / 2, c.y() + 0.35 * size), text_);
}

} // namespace tallowick::ui
