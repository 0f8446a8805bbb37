#include "ui/table_felt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "ui/chip_art.h"
#include "ui/style.h"

namespace tallowick::ui {

TableFelt::TableFelt(QQuickItem* parent)
    : Painted(parent)
{
}

void TableFelt::set_mark(bool shown)
{
    if (shown == mark_)
        return;
    mark_ = shown;
    emit mark_changed();
    update();
}

void TableFelt::set_theme(int theme)
{
    theme = theme == 1 ? 1 : 0;
    if (theme == theme_)
        return;
    theme_ = theme;
    emit theme_changed();
    update();
}

QColor TableFelt::felt_color(int theme)
{
    return darkened(theme == 1 ? QColor(0x19, 0x32, 0x49) : QColor(0x12, 0x3b, 0x34), 0.12);
}

void TableFelt::paint(QPainter* painter)
{
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(24, 20, width() - 48, height() - 40);
    const QPointF c = box.center();
    const double rx = box.width() / 2;
    const double ry = box.height() / 2;
    const auto ring = [&](double scale, QPointF at = QPointF()) {
        return ellipse(at.isNull() ? c : at, rx * scale, ry * scale, 128);
    };
    p.setPen(Qt::NoPen);
    const std::pair<double, QColor> rims[]
        = { { 1.0, QColor(0x08, 0x15, 0x1b) }, { 0.99, QColor(0x25, 0x3b, 0x3b) },
              { 0.98, QColor(0x71, 0x63, 0x4a) }, { 0.974, QColor(0x13, 0x28, 0x27) } };
    for (const auto& [scale, color] : rims) {
        p.setBrush(color);
        p.drawPolygon(ring(scale));
    }
    const QColor felt = felt_color(theme_);
    p.setBrush(felt);
    p.drawPolygon(ring(0.955));

    const QColor glow = with_alpha(lightened(felt, 0.1), 0.055);
    const QPointF glow_at = c - QPointF(0, 0.03 * ry);
    p.setBrush(glow);
    for (int i = 0; i < 10; ++i)
        p.drawPolygon(ring(0.95 - 0.055 * i, glow_at));

    p.setPen(QPen(QColor::fromRgbF(0.65f, 0.83f, 0.72f, 0.018f), 1));
    const double inner_ry = ry * 0.95;
    const double inner_rx = rx * 0.95;
    for (double y = c.y() - inner_ry + 3; y <= c.y() + inner_ry - 3; y += 7) {
        const double t = (y - c.y()) / inner_ry;
        const double half = inner_rx * std::sqrt(std::max(0.0, 1 - t * t)) - 2;
        if (half > 0)
            p.drawLine(QPointF(c.x() - half, y + 0.5), QPointF(c.x() + half, y + 0.5));
    }

    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor::fromRgbF(0, 0, 0, static_cast<float>(0.07 - 0.01 * i)), 6));
        p.drawPolygon(ring(0.95 - 0.012 * i));
    }
    p.setPen(QPen(QColor(0x54, 0x73, 0x5f), 1));
    p.drawPolygon(ring(0.955));
    p.setPen(QPen(QColor::fromRgbF(0.95f, 0.85f, 0.6f, 0.22f), 1));
    p.drawPolygon(ring(0.985));

    if (!mark_)
        return;
    const QString mark = QStringLiteral("T A L L O W I C K");
    const QFont f = font(11, true);
    p.setFont(f);
    p.setPen(QColor::fromRgbF(0.8f, 0.75f, 0.55f, 0.15f));
    const double w = QFontMetricsF(f).horizontalAdvance(mark);
    p.drawText(QPointF(c.x() - w / 2, c.y() + 0.38 * ry), mark);
}

} // namespace tallowick::ui
