#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace tallowick::ui {

// Sizes of one seat's panel and its contents; they depend on whether the seat is the user's
// and on how many seats the table has.
struct SeatMetrics {
    QSizeF panel;
    int name_size = 18;
    int stack_size = 21;
    int stack_min_width = 54;
    QSizeF card;
    bool status_visible = true;
    int status_size = 14;
    double avatar = 0; // side of the avatar; 0 for none
};

// The pure geometry of the table view: where panels, the centre block and the bet markers go
// for a view of a given size. Everything is in the table view's own coordinates.
namespace table_layout {

inline constexpr QSizeF MARKER { 104, 28 };

SeatMetrics seat_metrics(int seat, int count);
// The opponents' centres as fractions of the view's size, for seats 1 .. count − 1.
std::vector<QPointF> opponent_fractions(int count);
// Every seat's panel rectangle, seat 0 first: centres from the fraction table, opponents near
// the sides pushed to the edge, every panel kept 4 px inside the view.
std::vector<QRectF> seat_panels(QSizeF view, int count);
// The block holding the street name, pot, board and result line.
QRectF centre_block(QSizeF view, int count);
QSizeF board_card(int count);

// Where a seat's bet marker goes first, from its panel, before overlaps are repaired.
QRectF first_marker_place(
    int seat, int count, const QRectF& panel, QSizeF view, const QRectF& pot_content);

// True when `marker` lies wholly inside the view and touches none of the obstacles.
bool is_clear(const QRectF& marker, QSizeF view, const std::vector<QRectF>& obstacles);

// Moves one marker that is not clear to the nearest clear candidate place (see the .cpp for
// the candidates); returns it unchanged when none is clear. `others` are the other visible
// markers in their current places.
QRectF repair_marker(const QRectF& marker, const QRectF& panel, QSizeF view, const QRectF& board,
    const QRectF& pot, const std::vector<QRectF>& panels, const std::vector<QRectF>& others);

// Both passes for every seat: the first placement, then the repair pass over visible markers
// in seat order. Invisible markers keep their first place.
std::vector<QRectF> place_markers(QSizeF view, const std::vector<QRectF>& panels,
    const std::vector<bool>& visible, const QRectF& board, const QRectF& pot,
    const QRectF& pot_content);

} // namespace table_layout

} // namespace tallowick::ui
