#pragma once

#include <QtQml/qqmlregistration.h>

#include "ui/painted.h"

namespace tallowick::ui {

// The oval table under everything: rim layers, the felt (green or blue theme), a soft glow,
// fine grain, inner shadow rings, outlines and the faint name mark.
class TableFelt : public tallowick::ui::Painted {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int theme READ theme WRITE set_theme NOTIFY theme_changed)
    // The faint name mark; the table hides it while a result line stands over the felt.
    Q_PROPERTY(bool mark READ mark WRITE set_mark NOTIFY mark_changed)

public:
    explicit TableFelt(QQuickItem* parent = nullptr);

    int theme() const { return theme_; }
    void set_theme(int theme);
    bool mark() const { return mark_; }
    void set_mark(bool shown);
    // The felt colour of a theme (already darkened by 12 %).
    static QColor felt_color(int theme);

    void paint(QPainter* painter) override;

signals:
    void theme_changed();
    void mark_changed();

private:
    int theme_ = 0;
    bool mark_ = true;
};

} // namespace tallowick::ui
