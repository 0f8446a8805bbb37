#include "ui/painted.h"

#include <cmath>

#include "ui/style.h"

namespace tallowick::ui {

Painted::Painted(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(Style::instance(), &Style::render_scale_changed, this, &Painted::update_texture);
}

QFont Painted::font(int pixel_size, bool bold)
{
    QFont f(Style::instance()->font_family());
    f.setPixelSize(std::max(1, pixel_size));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void Painted::geometryChange(const QRectF& next, const QRectF& previous)
{
    QQuickPaintedItem::geometryChange(next, previous);
    if (next.size() != previous.size())
        update_texture();
}

void Painted::update_texture()
{
    const double scale = Style::instance()->render_scale();
    setTextureSize(QSize(static_cast<int>(std::ceil(width() * scale)),
        static_cast<int>(std::ceil(height() * scale))));
    update();
}

} // namespace tallowick::ui
