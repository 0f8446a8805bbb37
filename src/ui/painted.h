#pragma once

#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tallowick::ui {

// Base of every widget drawn with QPainter. The software renderer skips custom geometry
// nodes, so cards, chips, felt and badges paint into a texture; the texture follows the
// canvas scale (UI.render_scale) so that a scaled canvas stays sharp.
class Painted : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit Painted(QQuickItem* parent = nullptr);

    // The app font at a pixel size.
    static QFont font(int pixel_size, bool bold = false);

protected:
    void geometryChange(const QRectF& next, const QRectF& previous) override;

private:
    void update_texture();
};

} // namespace tallowick::ui
