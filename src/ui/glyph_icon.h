#pragma once

#include <QtQml/qqmlregistration.h>

#include "ui/painted.h"

namespace tallowick::ui {

// The drawn glyph of a glyph button: "pause", "play", "more", "close" or "back", centred in
// the text colour (dimmer when disabled) and 2 px lower while pressed. Line widths and sizes
// follow 0.18 of the shorter side.
class GlyphIcon : public tallowick::ui::Painted {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString glyph READ glyph WRITE set_glyph NOTIFY changed)
    Q_PROPERTY(bool pressed READ pressed WRITE set_pressed NOTIFY changed)
    Q_PROPERTY(bool disabled READ disabled WRITE set_disabled NOTIFY changed)

public:
    explicit GlyphIcon(QQuickItem* parent = nullptr);

    QString glyph() const { return glyph_; }
    void set_glyph(const QString& glyph);
    bool pressed() const { return pressed_; }
    void set_pressed(bool on);
    bool disabled() const { return disabled_; }
    void set_disabled(bool on);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QString glyph_;
    bool pressed_ = false;
    bool disabled_ = false;
};

// The settings toggle image: a 56 × 32 pill, green when on, with a round knob at the end.
class SwitchIcon : public tallowick::ui::Painted {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool on READ on WRITE set_on NOTIFY changed)

public:
    explicit SwitchIcon(QQuickItem* parent = nullptr);
    bool on() const { return on_; }
    void set_on(bool on);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    bool on_ = false;
};

} // namespace tallowick::ui
