#pragma once

#include <QColor>
#include <QPointF>
#include <QPolygonF>

class QPainter;

namespace tallowick::ui {

// The 48-point ellipse used for chips: horizontal radius r, vertical radius 0.76 r.
QPolygonF oval(QPointF at, double radius);
// A plain ellipse polygon with separate radii, 48 points.
QPolygonF ellipse(QPointF at, double rx, double ry, int points = 48);

// Paints a casino chip stack of `layers` chips at `at` (the bottom chip's centre), each layer
// 3 px above the one below: shadow, side, top, six edge stripes, inner ring and centre dot.
void draw_chip(QPainter& painter, QPointF at, double radius, const QColor& tint, int layers = 2);

// The small three-chip stack of a flying chip movement, centred at `at`.
void draw_flying_chips(QPainter& painter, QPointF at);

} // namespace tallowick::ui
