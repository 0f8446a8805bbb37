/*
 * Paints a symbol chosen by name, and an on/off switch, from shapes measured against the item's
 * size. The setters skip unchanged values, then signal and repaint; the three glyph properties
 * share one signal, so a listener cannot tell which of them changed. An unknown name paints
 * nothing.
 */
#include "ui/glyph_icon.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/style.h"

namespace tallowick::ui {

GlyphIcon::GlyphIcon(QQuickItem* parent)
    : Painted(parent)
{
}

void GlyphIcon::set_glyph(const QString& glyph)
{
    if (glyph == glyph_)
        return;
    glyph_ = glyph;
    emit changed();
    update();
}

void GlyphIcon::set_pressed(bool on)
{
    if (on == pressed_)
        return;
    pressed_ = on;
    emit changed();
    update();
}

void GlyphIcon::set_disabled(bool on)
{
    if (on == disabled_)
        return;
    disabled_ = on;
    emit changed();
    update();
}

void GlyphIcon::paint(QPainter* painter)
{
    const Style& ui = *Style::instance();
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale, so a glyph keeps its proportions in an oblong item. A 50 px
    // side gives a unit of 9 px and a cross 18 px wide.
    const double unit = 0.18 * std::min(width(), height());
    // Every shape is placed relative to this point, so the 2 px press shift moves the whole glyph.
    const QPointF c(width() / 2, height() / 2 + (pressed_ ? 2 : 0));
    const QColor ink = disabled_ ? darkened(ui.MUTED, 0.3) : ui.TEXT;
    // Used by the stroked glyphs only. The width follows the unit but never drops below 1.5 px, so
    // tiny icons stay visible.
    QPen pen(ink, std::max(1.5, unit * 0.45), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (glyph_ == QLatin1String("pause")) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // The bars span 0.85 to 0.3 units on either side of the centre, leaving a gap of 0.6.
        const QSizeF bar(unit * 0.55, unit * 2.2);
        p.drawRoundedRect(
            QRectF(c.x() - unit * 0.85, c.y() - bar.height() / 2, bar.width(), bar.height()),
            unit * 0.15, unit * 0.15);
        p.drawRoundedRect(
            QRectF(c.x() + unit * 0.3, c.y() - bar.height() / 2, bar.width(), bar.height()),
            unit * 0.15, unit * 0.15);
    } else if (glyph_ == QLatin1String("play")) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // The tip reaches further from the centre than the flat edge, which balances the area
        // massed at that edge.
        const QPointF tri[3] = { c + QPointF(-unit * 0.8, -unit * 1.15),
            c + QPointF(-unit * 0.8, unit * 1.15), c + QPointF(unit * 1.1, 0) };
        p.drawPolygon(tri, 3);
    } else if (glyph_ == QLatin1String("more")) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        for (int i = -1; i <= 1; ++i)
            p.drawEllipse(c + QPointF(i * unit * 1.1, 0), unit * 0.32, unit * 0.32);
    } else if (glyph_ == QLatin1String("close")) {
        p.setPen(pen);
        p.drawLine(c + QPointF(-unit, -unit), c + QPointF(unit, unit));
        p.drawLine(c + QPointF(-unit, unit), c + QPointF(unit, -unit));
    } else if (glyph_ == QLatin1String("back")) {
        p.setPen(pen);
        // The chevron is an open path; a brush would fill the space between its ends.
        p.setBrush(Qt::NoBrush);
        QPainterPath chevron;
        chevron.moveTo(c + QPointF(unit * 0.5, -unit * 1.1));
        chevron.lineTo(c + QPointF(-unit * 0.6, 0));
        chevron.lineTo(c + QPointF(unit * 0.5, unit * 1.1));
        p.drawPath(chevron);
    }
}

SwitchIcon::SwitchIcon(QQuickItem* parent)
    : Painted(parent)
{
    setImplicitWidth(56);
    setImplicitHeight(32);
}

void SwitchIcon::set_on(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    emit changed();
    update();
}

void SwitchIcon::paint(QPainter* painter)
{
    const Style& ui = *Style::instance();
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), height());
    p.setPen(Qt::NoPen);
    p.setBrush(on_ ? lightened(ui.GREEN, 0.1) : QColor(0x2c, 0x3f, 0x47));
    p.drawRoundedRect(track, height() / 2, height() / 2);
    const double r = 12;
    // The knob is centred on the round end of the track. At the implicit 56 by 32 it sits at x 16
    // when off and 40 when on, with 4 px of track around it.
    const double cx = on_ ? width() - height() / 2 : height() / 2;
    p.setBrush(ui.TEXT);
    p.drawEllipse(QPointF(cx, height() / 2), r, r);
}

} // namespace tallowick::ui
