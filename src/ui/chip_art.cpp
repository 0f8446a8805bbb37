/*
 * Builds chips from flattened ellipses, which makes them look tilted towards the viewer. Layers
 * are painted from the bottom up, so each chip covers part of the one beneath it. Both drawing
 * functions save and restore the painter, so the caller's pen, brush and hints survive.
 */
#include "ui/chip_art.h"

#include <QPainter>
#include <cmath>
#include <numbers>

#include "ui/style.h"

namespace tallowick::ui {

// Points are spaced evenly by angle, 7.5 degrees apart for 48 of them. The first is not repeated
// at the end, because drawPolygon closes the outline itself.
QPolygonF ellipse(QPointF at, double rx, double ry, int points)
{
    QPolygonF polygon;
    polygon.reserve(points);
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * std::numbers::pi * i / points;
        polygon << QPointF(at.x() + rx * std::cos(a), at.y() + ry * std::sin(a));
    }
    return polygon;
}

QPolygonF oval(QPointF at, double radius)
{
    return ellipse(at, radius, radius * 0.76);
}

void draw_chip(QPainter& painter, QPointF at, double radius, const QColor& tint, int layers)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 56));
    // Painted once, before any layer, so the stack covers all but the rim that sticks out below.
    painter.drawPolygon(oval(at + QPointF(1, 4), radius + 1));
    const QColor stripe(0xe8, 0xdd, 0xc5);
    for (int l = 0; l < layers; ++l) {
        // The side sits 2 px below its top while layers are 3 px apart, which leaves 1 px of the
        // lower chip's top showing between them.
        const QPointF c = at - QPointF(0, 3.0 * l);
        painter.setPen(Qt::NoPen);
        painter.setBrush(darkened(tint, 0.5));
        painter.drawPolygon(oval(c + QPointF(0, 2), radius));
        painter.setBrush(tint);
        painter.drawPolygon(oval(c, radius));
        painter.setBrush(stripe);
        for (int k = 0; k < 6; ++k) {
            const double a = k * std::numbers::pi / 3.0;
            const auto at_angle = [&](double angle, double f) {
                return QPointF(c.x() + radius * f * std::cos(angle),
                    c.y() + radius * 0.76 * f * std::sin(angle));
            };
            // Corners run inner, outer, outer, inner, so the outline does not cross itself. The
            // stripe spans 0.15 radians either side of its angle.
            const QPointF quad[4] = { at_angle(a - 0.15, 0.67), at_angle(a - 0.15, 0.92),
                at_angle(a + 0.15, 0.92), at_angle(a + 0.15, 0.67) };
            painter.drawPolygon(quad, 4);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgbF(0.96f, 0.89f, 0.73f, 0.7f), 0.8));
        painter.drawPolygon(oval(c, radius * 0.53));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xea, 0xd7, 0xaa));
        painter.drawPolygon(oval(c, radius * 0.12));
    }
    painter.restore();
}

void draw_flying_chips(QPainter& painter, QPointF at)
{
    const Style& ui = *Style::instance();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int l = 0; l < 3; ++l) {
        // Each chip is shifted 2 px right and 4 px up, which puts the third at (4, -8).
        const QPointF c = at + QPointF(2.0 * l, -4.0 * l);
        painter.setPen(Qt::NoPen);
        painter.setBrush(darkened(ui.GOLD, 0.65));
        painter.drawPolygon(ellipse(c + QPointF(0, 3), 7, 4));
        painter.setBrush(darkened(ui.GOLD, 0.25));
        painter.drawPolygon(ellipse(c, 7, 4));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(lightened(ui.GOLD, 0.1), 1));
        painter.drawPolygon(ellipse(c, 5, 2.5));
        painter.setPen(QPen(ui.TEXT, 2));
        for (int k = 0; k < 6; ++k) {
            const double a = k * std::numbers::pi / 3.0;
            // The marks cross the rim, from just outside the inner ring to the edge.
            painter.drawLine(QPointF(c.x() + 5.5 * std::cos(a), c.y() + 3 * std::sin(a)),
                QPointF(c.x() + 7 * std::cos(a), c.y() + 4 * std::sin(a)));
        }
    }
    painter.restore();
}

} // namespace tallowick::ui
