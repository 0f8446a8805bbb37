#include "ui/money_display.h"

#include <QFontMetricsF>
#include <QPainter>

#include "table/event_log.h"
#include "ui/chip_art.h"
#include "ui/style.h"

namespace tallowick::ui {

MoneyDisplay::MoneyDisplay(QQuickItem* parent)
    : Painted(parent)
{
    setImplicitHeight(minimum_height(role_));
    setImplicitWidth(84);
}

QString MoneyDisplay::grouped_number(qint64 chips, qint64 big_blind, bool use_bb)
{
    QString text = QString::fromStdString(money(chips, big_blind, use_bb));
    if (text.endsWith(QStringLiteral(" BB")))
        text.chop(3);
    QString whole = text.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char(','));
    const QString fraction = text.contains(QLatin1Char('.'))
        ? QStringLiteral(".") + text.section(QLatin1Char('.'), 1)
        : QString();
    const bool negative = whole.startsWith(QLatin1Char('-'));
    if (negative)
        whole.remove(0, 1);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

int MoneyDisplay::minimum_height(const QString& role)
{
    if (role == QLatin1String("pot"))
        return 60;
    if (role == QLatin1String("wager"))
        return 28;
    return 44;
}

void MoneyDisplay::configure(const QString& role, int number_size)
{
    if (drawn_ && role == role_ && number_size == number_size_)
        return;
    role_ = role;
    number_size_ = number_size;
    setImplicitHeight(minimum_height(role_));
    refresh();
}

void MoneyDisplay::set_role(const QString& role)
{
    configure(role, number_size_);
}
void MoneyDisplay::set_number_size(int size)
{
    configure(role_, size);
}

void MoneyDisplay::set_caption(const QString& caption)
{
    if (drawn_ && caption == caption_)
        return;
    caption_ = caption;
    refresh();
}

void MoneyDisplay::set_amount(qint64 chips, qint64 big_blind, bool use_bb)
{
    // Every refresh of the table sets every amount again; most have not changed, and measuring
    // and repainting them would cost a good part of the frame.
    if (drawn_ && chips == amount_ && big_blind == blind_ && use_bb == use_bb_)
        return;
    amount_ = chips;
    blind_ = big_blind;
    use_bb_ = use_bb;
    refresh();
}

QString MoneyDisplay::hover_text() const
{
    if (role_ == QLatin1String("stack"))
        return QStringLiteral("剩余筹码 ") + text_;
    if (role_ == QLatin1String("wager"))
        return QStringLiteral("本轮投入 ") + text_;
    return caption_ + QLatin1Char(' ') + text_;
}

void MoneyDisplay::refresh()
{
    drawn_ = true;
    text_ = QString::fromStdString(money(amount_, blind_, use_bb_));
    number_ = grouped_number(amount_, blind_, use_bb_);
    arrange();
    emit changed();
    update();
}

void MoneyDisplay::geometryChange(const QRectF& next, const QRectF& previous)
{
    Painted::geometryChange(next, previous);
    if (next.size() != previous.size()) {
        arrange();
        emit changed();
    }
}

void MoneyDisplay::arrange()
{
    const double w = width();
    const double h = height();
    const bool pot = role_ == QLatin1String("pot");
    const bool wager = role_ == QLatin1String("wager");
    unit_size_ = pot || number_size_ >= 26 ? 13 : 12;
    const double unit_w = QFontMetricsF(font(unit_size_)).horizontalAdvance(unit_text());
    const double reserve = wager ? unit_w + 34 : pot ? unit_w + 48 : 0;
    fitted_ = number_size_;
    while (
        fitted_ > 12 && QFontMetricsF(font(fitted_, true)).horizontalAdvance(number_) > w - reserve)
        --fitted_;
    const QFontMetricsF number_metrics(font(fitted_, true));
    const QFontMetricsF unit_metrics(font(unit_size_));
    const double number_w = number_metrics.horizontalAdvance(number_);
    if (!wager && !pot) {
        // The unit sits right under the digits. The CJK font's ascent and line height are far
        // taller than digits and Latin capitals, so the block is measured on cap heights; the
        // gap leaves room for the taller Chinese unit.
        const double gap = 6;
        const double block = number_metrics.capHeight() + gap + unit_metrics.capHeight();
        const double top = std::max(0.0, (h - block) / 2);
        number_at_ = { (w - number_w) / 2, top + number_metrics.capHeight() };
        unit_at_ = { (w - unit_w) / 2, number_at_.y() + gap + unit_metrics.capHeight() };
        content_ = QRectF(0, top, w, block);
        return;
    }
    const double total = number_w + unit_w + (wager ? 32 : 44);
    const double start = std::max(0.0, (w - total) / 2);
    const double top = wager ? 0 : 20;
    const double baseline
        = top + (h - top) / 2 + (number_metrics.ascent() - number_metrics.descent()) / 2;
    number_at_ = { start + (wager ? 26 : 36), baseline };
    unit_at_ = { number_at_.x() + number_w + 4, baseline };
    content_ = QRectF(start, top, total, h - top);
}

void MoneyDisplay::paint(QPainter* painter)
{
    const Style& ui = *Style::instance();
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool pot = role_ == QLatin1String("pot");
    const bool wager = role_ == QLatin1String("wager");
    const double h = height();
    if (wager) {
        p.setBrush(QColor(0x20, 0x36, 0x2f));
        p.setPen(QPen(QColor(0x58, 0x64, 0x4b), 1));
        p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, h - 1), 13, 13);
        draw_chip(p, QPointF(content_.left() + 12, h / 2 + 2), 9, QColor(0xa0, 0x5e, 0x50), 2);
    } else if (pot) {
        p.setBrush(QColor(0x10, 0x2e, 0x2a));
        p.setPen(QPen(QColor(0x50, 0x64, 0x4c), 1));
        p.drawRoundedRect(content_.adjusted(-7, 0, 7, 0).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QPointF at = content_.topLeft() + QPointF(14, content_.height() / 2 + 3);
        draw_chip(p, at + QPointF(-3, 0), 10, QColor(0x45, 0x7e, 0x82), 2);
        draw_chip(p, at + QPointF(8, 3), 10, QColor(0xb2, 0x8a, 0x49), 2);
        p.setFont(font(13));
        p.setPen(ui.MUTED);
        const double caption_w = QFontMetricsF(font(13)).horizontalAdvance(caption_);
        p.drawText(QPointF((width() - caption_w) / 2, 14), caption_);
    }
    p.setFont(font(fitted_, true));
    p.setPen(wager ? ui.GOLD : ui.TEXT);
    p.drawText(number_at_, number_);
    p.setFont(font(unit_size_));
    p.setPen(wager || pot ? QColor(0xc2, 0xb5, 0x90) : QColor(0x9b, 0xb8, 0xb5));
    p.drawText(unit_at_, unit_text());
}

} // namespace tallowick::ui
