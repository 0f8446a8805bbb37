#include "ui/style.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <algorithm>

#include "table/event_log.h"

namespace tallowick::ui {

namespace {

QColor map_channels(const QColor& color, auto&& channel)
{
    QColor out = QColor::fromRgbF(static_cast<float>(channel(color.redF())),
        static_cast<float>(channel(color.greenF())), static_cast<float>(channel(color.blueF())),
        color.alphaF());
    return out;
}

} // namespace

QColor lightened(const QColor& color, double amount)
{
    return map_channels(color, [amount](double c) { return c + (1.0 - c) * amount; });
}

QColor darkened(const QColor& color, double amount)
{
    return map_channels(color, [amount](double c) { return c * (1.0 - amount); });
}

QColor blended(const QColor& a, const QColor& b, double t)
{
    const auto mix = [t](double x, double y) { return static_cast<float>(x + (y - x) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
        mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}

QColor with_alpha(const QColor& color, double alpha)
{
    QColor out = color;
    out.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return out;
}

double luminance(const QColor& color)
{
    return 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
}

int snap_height(int requested)
{
    if (requested >= 64)
        return requested;
    if (requested < 47)
        return 44;
    if (requested < 54)
        return 50;
    return 58;
}

int button_font_size(int snapped_height)
{
    if (snapped_height == 44)
        return 16;
    if (snapped_height == 50)
        return 18;
    return 20;
}

QSize canvas_size(int text_size)
{
    switch (text_size) {
    case 0:
        return { 590, 1049 };
    case 2:
        return { 510, 907 };
    default:
        return { 540, 960 };
    }
}

Style::Style(QObject* parent)
    : QObject(parent)
{
}

Style* Style::instance()
{
    static Style* style = new Style(nullptr);
    return style;
}

Style* Style::create(QQmlEngine*, QJSEngine*)
{
    Style* style = instance();
    QJSEngine::setObjectOwnership(style, QJSEngine::CppOwnership);
    return style;
}

void Style::set_font_family(const QString& family)
{
    if (family == font_family_)
        return;
    font_family_ = family;
    emit font_family_changed();
}

void Style::set_motion(bool on)
{
    if (on == motion_)
        return;
    motion_ = on;
    emit motion_changed();
}

void Style::set_text_size(int size)
{
    size = std::clamp(size, 0, 2);
    if (size == text_size_)
        return;
    text_size_ = size;
    emit text_size_changed();
}

void Style::set_render_scale(double scale)
{
    scale = std::clamp(scale, 0.25, 8.0);
    if (scale == render_scale_)
        return;
    render_scale_ = scale;
    emit render_scale_changed();
}

QString Style::money(qint64 chips, qint64 big_blind, bool use_bb) const
{
    return QString::fromStdString(tallowick::money(chips, big_blind, use_bb));
}

QColor Style::ink_for(const QColor& fill) const
{
    return luminance(fill) > 0.5 ? BACKGROUND : TEXT;
}

void Style::show_focus(bool visible)
{
    if (visible == focus_visible_)
        return;
    focus_visible_ = visible;
    emit focus_visible_changed();
}

} // namespace tallowick::ui
