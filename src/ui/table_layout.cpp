#include "ui/table_layout.h"

#include <algorithm>
#include <cmath>

namespace tallowick::ui::table_layout {

SeatMetrics seat_metrics(int seat, int count)
{
    if (seat == 0)
        return { { 240, 116 }, 20, 30, 84, { 52, 74 }, false, 14, 0 };
    if (count == 2)
        return { { 250, 130 }, 20, 26, 84, { 44, 60 }, true, 14, 44 };
    return { { 128, 96 }, 18, 21, 54, { 26, 38 }, true, 14, 28 };
}

std::vector<QPointF> opponent_fractions(int count)
{
    switch (count) {
    case 2:
        return { { 0.5, 0.12 } };
    case 3:
        return { { 0.25, 0.14 }, { 0.75, 0.14 } };
    case 4:
        return { { 0.14, 0.48 }, { 0.5, 0.1 }, { 0.86, 0.48 } };
    case 5:
        return { { 0.14, 0.55 }, { 0.29, 0.1 }, { 0.71, 0.1 }, { 0.86, 0.55 } };
    case 6:
        return { { 0.14, 0.62 }, { 0.14, 0.27 }, { 0.5, 0.1 }, { 0.86, 0.27 }, { 0.86, 0.62 } };
    default:
        return {};
    }
}

namespace {

QRectF clamped(QRectF rect, QSizeF view, double inset)
{
    const double max_x = std::max(inset, view.width() - inset - rect.width());
    const double max_y = std::max(inset, view.height() - inset - rect.height());
    rect.moveTo(std::clamp(rect.x(), inset, max_x), std::clamp(rect.y(), inset, max_y));
    return rect;
}

QRectF centred_at(QPointF centre, QSizeF size)
{
    return { centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
        size.height() };
}

} // namespace

std::vector<QRectF> seat_panels(QSizeF view, int count)
{
    std::vector<QRectF> panels;
    if (count < 2)
        return panels;
    const QSizeF own = seat_metrics(0, count).panel;
    panels.push_back(clamped(centred_at({ view.width() / 2, view.height() - 62 }, own), view, 4));
    const QSizeF size = seat_metrics(1, count).panel;
    for (const QPointF& f : opponent_fractions(count)) {
        QPointF centre(f.x() * view.width(), f.y() * view.height());
        if (f.x() < 0.2)
            centre.setX(4 + size.width() / 2);
        else if (f.x() > 0.8)
            centre.setX(view.width() - 4 - size.width() / 2);
        panels.push_back(clamped(centred_at(centre, size), view, 4));
    }
    return panels;
}

QRectF centre_block(QSizeF view, int count)
{
    if (count == 2)
        return { (view.width() - 350) / 2, 0.47 * view.height() - 70, 350, 200 };
    return { (view.width() - 248) / 2, 0.43 * view.height() - 92, 248, 185 };
}

QSizeF board_card(int count)
{
    return count == 2 ? QSizeF(62, 88) : QSizeF(44, 64);
}

QRectF first_marker_place(
    int seat, int count, const QRectF& panel, QSizeF view, const QRectF& pot_content)
{
    const double w = MARKER.width();
    const double h = MARKER.height();
    QRectF place;
    if (seat == 0)
        place = { view.width() / 2 - w / 2, panel.top() - 30, w, h };
    else if (count == 2 || panel.center().y() < 0.2 * view.height())
        place = { panel.center().x() - w / 2, panel.bottom() + 4, w, h };
    else if (view.height() >= 660)
        place = { panel.center().x() - w / 2, panel.bottom() + 3, w, h };
    else if (panel.center().x() < view.width() / 2)
        place = { panel.right() + 3, panel.bottom() - 32, w, h };
    else
        place = { panel.left() - 3 - w, panel.bottom() - 32, w, h };
    const QRectF grown = pot_content.adjusted(-8, -8, 8, 8);
    if (!pot_content.isEmpty() && place.intersects(grown))
        place.moveTop(grown.top() - 30);
    return clamped(place, view, 0);
}

bool is_clear(const QRectF& marker, QSizeF view, const std::vector<QRectF>& obstacles)
{
    if (marker.left() < 0 || marker.top() < 0 || marker.right() > view.width()
        || marker.bottom() > view.height())
        return false;
    return std::none_of(obstacles.begin(), obstacles.end(),
        [&](const QRectF& o) { return !o.isEmpty() && marker.intersects(o); });
}

QRectF repair_marker(const QRectF& marker, const QRectF& panel, QSizeF view, const QRectF& board,
    const QRectF& pot, const std::vector<QRectF>& panels, const std::vector<QRectF>& others)
{
    std::vector<QRectF> obstacles { board, pot };
    obstacles.insert(obstacles.end(), panels.begin(), panels.end());
    obstacles.insert(obstacles.end(), others.begin(), others.end());
    if (is_clear(marker, view, obstacles))
        return marker;

    const double w = MARKER.width();
    const double h = MARKER.height();
    const QPointF at = marker.topLeft();
    std::vector<QPointF> candidates;
    const QRectF board_grown = board.adjusted(-3, -3, 3, 3);
    candidates.emplace_back(at.x(), board_grown.bottom() + 1);
    candidates.emplace_back(at.x(), board_grown.top() - 29);
    candidates.emplace_back(panel.center().x() - w / 2, panel.bottom() + 3);
    candidates.emplace_back(panel.left() - 4 - w, panel.center().y() - h / 2);
    candidates.emplace_back(panel.right() + 4, panel.center().y() - h / 2);
    for (double dx : { -112.0, -56.0, 0.0, 56.0, 112.0 })
        for (double dy : { -96.0, -64.0, -32.0, 0.0, 32.0, 64.0, 96.0 })
            candidates.emplace_back(at.x() + dx, at.y() + dy);
    std::vector<double> xs { at.x(), 4, view.width() - 108 };
    std::vector<double> ys { at.y(), 4, view.height() - 32 };
    for (const QRectF& o : obstacles) {
        xs.push_back(o.left() - 108);
        xs.push_back(o.right() + 4);
        ys.push_back(o.top() - 32);
        ys.push_back(o.bottom() + 4);
    }
    for (double x : xs)
        for (double y : ys)
            candidates.emplace_back(x, y);

    const auto distance
        = [&](const QPointF& p) { return std::hypot(p.x() - at.x(), p.y() - at.y()); };
    std::stable_sort(candidates.begin(), candidates.end(),
        [&](const QPointF& a, const QPointF& b) { return distance(a) < distance(b); });
    for (const QPointF& p : candidates) {
        const QRectF place(p, MARKER);
        if (is_clear(place, view, obstacles))
            return place;
    }
    return marker;
}

std::vector<QRectF> place_markers(QSizeF view, const std::vector<QRectF>& panels,
    const std::vector<bool>& visible, const QRectF& board, const QRectF& pot,
    const QRectF& pot_content)
{
    const int count = static_cast<int>(panels.size());
    std::vector<QRectF> markers;
    for (int i = 0; i < count; ++i)
        markers.push_back(
            first_marker_place(i, count, panels[static_cast<std::size_t>(i)], view, pot_content));
    for (int i = 0; i < count; ++i) {
        const auto si = static_cast<std::size_t>(i);
        if (si >= visible.size() || !visible[si])
            continue;
        std::vector<QRectF> others;
        for (int j = 0; j < count; ++j) {
            const auto sj = static_cast<std::size_t>(j);
            if (j != i && sj < visible.size() && visible[sj])
                others.push_back(markers[sj]);
        }
        markers[si] = repair_marker(markers[si], panels[si], view, board, pot, panels, others);
    }
    return markers;
}

} // namespace tallowick::ui::table_layout
