/*
 * Keeps the state of one card item and paints it through a static routine that needs no item, so
 * another painter can pass its own size and reveal value. Most setters ignore an unchanged value,
 * then store, signal and repaint. set_card also starts the reveal animation, whose ticks come back
 * through set_reveal as a number from 0 to 1, where 1 is the resting state.
 */
#include "ui/card_view.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "cards/evaluator.h"
#include "ui/style.h"

namespace tallowick::ui {

CardView::CardView(QQuickItem* parent)
    : Painted(parent)
{
    animation_.setDuration(REVEAL_MS);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&animation_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { set_reveal(value.toDouble()); });
}

void CardView::set_four_color(bool on)
{
    if (on == four_color_)
        return;
    four_color_ = on;
    emit four_color_changed();
    update();
}

void CardView::set_motion(bool on)
{
    if (on == motion_)
        return;
    motion_ = on;
    if (!on && animation_.state() == QAbstractAnimation::Running) {
        // A stopped animation does not jump to its end value, so the reveal is set by hand;
        // without that the card would stay partway below its place.
        animation_.stop();
        set_reveal(1.0);
    }
    emit motion_changed();
}

void CardView::set_highlight(bool on)
{
    if (on == highlight_)
        return;
    highlight_ = on;
    emit highlight_changed();
    update();
}

void CardView::set_waiting(bool on)
{
    if (on == waiting_)
        return;
    waiting_ = on;
    emit waiting_changed();
    update();
}

void CardView::set_card(int value, bool four_color, bool animate)
{
    // Keeps card_id_ within EMPTY..DECK_SIZE - 1: a lower value becomes EMPTY and a higher one the
    // last card.
    value = std::clamp(value, EMPTY, DECK_SIZE - 1);
    // Runs before the equality check, so repeating the same id still ends a running reveal and can
    // still switch the deck colours.
    animation_.stop();
    set_reveal(1.0);
    set_four_color(four_color);
    if (value == card_id_)
        return;
    card_id_ = value;
    emit card_id_changed();
    update();
    const bool on_screen = isVisible() && window() != nullptr;
    // The item's own flag and the shared Style's flag must both allow motion. Cards turning face
    // down or leaving the slot empty change at once.
    if (value >= 0 && motion_ && animate && on_screen && Style::instance()->motion()) {
        set_reveal(0.0);
        animation_.start();
    }
}

void CardView::set_reveal(double value)
{
    if (value == reveal_)
        return;
    reveal_ = value;
    emit reveal_changed();
    update();
}

void CardView::geometryChange(const QRectF& next, const QRectF& previous)
{
    // small() reads the current width, so the earlier state has to come from the previous
    // rectangle. Going from 50 to 40 px crosses the limit and signals; going from 50 to 60 does
    // not.
    const bool was_small = previous.width() < SMALL_WIDTH;
    Painted::geometryChange(next, previous);
    if (was_small != small())
        emit small_changed();
}

QColor CardView::ink(int card, bool four_color)
{
    if (card < 0 || card >= DECK_SIZE)
        return Style::instance()->GOLD;
    // The two-colour deck gives suit 2 the red of suit 1 and suit 3 the dark tone of the default;
    // the four-colour deck turns them blue and green.
    switch (suit_of(card)) {
    case 1:
        return { 0xb6, 0x3e, 0x50 };
    case 2:
        return four_color ? QColor(0x20, 0x62, 0xa3) : QColor(0xb6, 0x3e, 0x50);
    case 3:
        return four_color ? QColor(0x16, 0x70, 0x4d) : QColor(0x20, 0x34, 0x47);
    default:
        return { 0x20, 0x34, 0x47 };
    }
}

QString CardView::rank_text(int card)
{
    if (card < 0 || card >= DECK_SIZE)
        return {};
    const auto text = evaluator::RANKS[static_cast<std::size_t>(rank_of(card))];
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString CardView::suit_text(int card)
{
    if (card < 0 || card >= DECK_SIZE)
        return {};
    const auto text = evaluator::SUITS[static_cast<std::size_t>(suit_of(card))];
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QImage& CardView::back_image()
{
    // Loaded on the first call and kept from then on, so repaints do not decode the picture again.
    static const QImage image(QStringLiteral(":/assets/art/card-back.png"));
    return image;
}

void CardView::paint_card(
    QPainter& p, QSizeF size, int card, bool four_color, double reveal, bool highlight)
{
    const Style& ui = *Style::instance();
    const double w = size.width();
    const double h = size.height();
    const bool small = w < SMALL_WIDTH;
    // The reveal slides the body without stretching it: at 0 its top lies at 6, at 0.4 at 4, and
    // at 1 at 1.
    const QRectF rect(1, 1 + 5 * (1 - reveal), w - 2, h - 3);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // An empty slot is a faint outline without a shadow. Other negative ids go on and end as the
    // card back.
    if (card == EMPTY) {
        p.setBrush(QColor(0, 0, 0, 41));
        p.setPen(QPen(QColor::fromRgbF(0.5f, 0.68f, 0.62f, 0.22f), 1));
        p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        return;
    }
    const double radius = small ? 5 : 8;
    // A soft drop shadow: three widening layers whose alphas add up to about 30 %.
    p.setPen(Qt::NoPen);
    // The widest layer grows by 2 px on each side and the narrowest by none, so the shadow is
    // darkest where all three overlap. The intersection keeps each layer inside the box.
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 26));
        p.drawRoundedRect(
            rect.translated(1, 3).adjusted(-i + 1, -i + 1, i - 1, i - 1) & QRectF(0, 0, w, h),
            radius + i - 1, radius + i - 1);
    }
    const bool face = card >= 0;
    // Half a pixel inwards, a 1 px pen covers whole pixels: an edge at 1.5 paints from 1 to 2.
    const QRectF body = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // A card of the winning hand is lit gold, so the hand shows at a glance.
    p.setBrush(!face    ? QColor(0x14, 0x2e, 0x40)
            : highlight ? QColor(0xfb, 0xe6, 0xae)
                        : QColor(0xf4, 0xef, 0xe3));
    p.setPen(QPen(face ? QColor(0xd5, 0xc9, 0xad) : QColor(0x47, 0x60, 0x6b), 1));
    p.drawRoundedRect(body, radius, radius);

    if (!face) {
        QPainterPath clip;
        clip.addRoundedRect(body.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
        // The painter belongs to the caller, so the rounded clip must be undone before returning.
        p.save();
        p.setClipPath(clip);
        p.drawImage(body.adjusted(1, 1, -1, -1), back_image());
        p.restore();
        return;
    }
    if (highlight) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ui.GOLD, 4));
        p.drawRoundedRect(
            rect.adjusted(-1, -1, 1, 1).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    const QColor color = ink(card, four_color);
    p.setPen(color);
    // Width 80 gives 24 px; width 40 would give 12 and is raised to 14.
    const int rank_size = std::max(14, static_cast<int>(0.31 * w));
    const QFont rank_font = font(rank_size, true);
    p.setFont(rank_font);
    p.drawText(QPointF(5, rank_size + 1), rank_text(card));
    const QString suit = suit_text(card);
    // drawText takes the left end of the baseline, so the suit is measured and moved back by half
    // its width.
    const auto centred = [&](const QFont& f, double cx, double baseline) {
        p.setFont(f);
        const double width = QFontMetricsF(f).horizontalAdvance(suit);
        p.drawText(QPointF(cx - width / 2, baseline), suit);
    };
    // A small card has room for the rank and one large suit only; the corner suit and the second
    // rank are left out.
    if (small) {
        centred(font(static_cast<int>(0.64 * w)), 0.6 * w, 0.83 * h);
        return;
    }
    p.setFont(font(16));
    p.drawText(QPointF(5, rank_size + 16), suit);
    centred(font(static_cast<int>(0.63 * w)), 0.56 * w, 0.68 * h);
    // centred() left its own font on the painter, so the rank font must be set again to match the
    // width measured below.
    p.setFont(rank_font);
    const QString rank = rank_text(card);
    const double rank_width = QFontMetricsF(rank_font).horizontalAdvance(rank);
    p.drawText(QPointF(rect.right() - 5 - rank_width, h - 6), rank);
}

void CardView::paint(QPainter* painter)
{
    if (waiting_)
        return;
    paint_card(*painter, size(), card_id_, four_color_, reveal_, highlight_);
}

} // namespace tallowick::ui
