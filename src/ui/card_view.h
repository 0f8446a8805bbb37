#pragma once

#include <QImage>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include "ui/painted.h"

namespace tallowick::ui {

// One playing card, painted: a face (rank and suit in the two- or four-colour deck), the back
// image, or an empty slot. A card that turns face up rises into place over 0.22 s, and a gold
// ring marks a winning card.
class CardView : public tallowick::ui::Painted {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int card_id READ card_id WRITE set_card_id NOTIFY card_id_changed)
    Q_PROPERTY(bool four_color READ four_color WRITE set_four_color NOTIFY four_color_changed)
    Q_PROPERTY(bool motion READ motion WRITE set_motion NOTIFY motion_changed)
    Q_PROPERTY(bool highlight READ highlight WRITE set_highlight NOTIFY highlight_changed)
    Q_PROPERTY(double reveal READ reveal NOTIFY reveal_changed)
    Q_PROPERTY(bool small READ small NOTIFY small_changed)
    Q_PROPERTY(bool waiting READ waiting WRITE set_waiting NOTIFY waiting_changed)

public:
    static constexpr int EMPTY = -2;
    static constexpr int FACE_DOWN = -1;
    static constexpr int REVEAL_MS = 220;
    static constexpr double SMALL_WIDTH = 46.0;

    explicit CardView(QQuickItem* parent = nullptr);

    int card_id() const { return card_id_; }
    // Writing the property is set_card with the current deck and animation allowed.
    void set_card_id(int value) { set_card(value, four_color_, true); }
    bool four_color() const { return four_color_; }
    void set_four_color(bool on);
    bool motion() const { return motion_; }
    void set_motion(bool on);
    bool highlight() const { return highlight_; }
    void set_highlight(bool on);
    double reveal() const { return reveal_; }
    bool small() const { return width() < SMALL_WIDTH; }
    // A card whose deal flight has not landed yet draws nothing.
    bool waiting() const { return waiting_; }
    void set_waiting(bool on);

    // Shows a card id. Any call cuts a running reveal short; a change to a face-up card starts
    // a new one when motion is on, `animate` is set and the card is on screen.
    Q_INVOKABLE void set_card(int value, bool four_color = false, bool animate = true);

    // The ink of a card's rank and suit in the chosen deck; GOLD for anything not face up.
    static QColor ink(int card, bool four_color);
    static QString rank_text(int card);
    static QString suit_text(int card);
    // Paints a card into a w × h box; shared with the flying cards of the motion layer.
    static void paint_card(
        QPainter& painter, QSizeF size, int card, bool four_color, double reveal, bool highlight);
    static const QImage& back_image();

    void paint(QPainter* painter) override;

signals:
    void card_id_changed();
    void four_color_changed();
    void motion_changed();
    void highlight_changed();
    void reveal_changed();
    void small_changed();
    void waiting_changed();

protected:
    void geometryChange(const QRectF& next, const QRectF& previous) override;

private:
    void set_reveal(double value);

    int card_id_ = EMPTY;
    bool four_color_ = false;
    bool motion_ = true;
    bool highlight_ = false;
    double reveal_ = 1.0;
    bool waiting_ = false;
    QVariantAnimation animation_;
};

} // namespace tallowick::ui
