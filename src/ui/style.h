#pragma once

#include <QColor>
#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "table/table_types.h"

class QQmlEngine;
class QJSEngine;

namespace tallowick::ui {

// Colour arithmetic shared by every painted widget. `lightened` moves each channel toward white
// by `amount`, `darkened` toward black, `blended` mixes two colours (t = 0 gives `a`).
QColor lightened(const QColor& color, double amount);
QColor darkened(const QColor& color, double amount);
QColor blended(const QColor& a, const QColor& b, double t);
QColor with_alpha(const QColor& color, double alpha);
// Relative luminance (Rec. 709 weights) of the colour's channels, 0..1.
double luminance(const QColor& color);

// A button's requested height snapped to one of the kit's sizes: 64 or more is kept, below 47
// gives 44, below 54 gives 50, anything else 58.
int snap_height(int requested);
// The label size that goes with a snapped height: 16 at 44, 18 at 50, 20 otherwise.
int button_font_size(int snapped_height);

// The logical canvas for a text-size preference (0 small, 1 standard, 2 large): a smaller
// canvas scaled to the same window makes everything larger.
QSize canvas_size(int text_size);

// The one shared style of the app, reachable from QML as `UI`: the palette, text and button
// sizes, the money text, the global motion flag and the keyboard focus ring.
class Style : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(UI)
    QML_SINGLETON

    Q_PROPERTY(QColor TEXT MEMBER TEXT CONSTANT)
    Q_PROPERTY(QColor MUTED MEMBER MUTED CONSTANT)
    Q_PROPERTY(QColor GOLD MEMBER GOLD CONSTANT)
    Q_PROPERTY(QColor GREEN MEMBER GREEN CONSTANT)
    Q_PROPERTY(QColor BACKGROUND MEMBER BACKGROUND CONSTANT)
    Q_PROPERTY(QColor PANEL MEMBER PANEL CONSTANT)
    Q_PROPERTY(QColor BORDER MEMBER BORDER CONSTANT)
    Q_PROPERTY(QColor BLUE MEMBER BLUE CONSTANT)
    Q_PROPERTY(QColor SUCCESS MEMBER SUCCESS CONSTANT)
    Q_PROPERTY(QColor DANGER MEMBER DANGER CONSTANT)
    Q_PROPERTY(QColor CARD MEMBER CARD CONSTANT)
    Q_PROPERTY(QColor HERO MEMBER HERO CONSTANT)
    Q_PROPERTY(QColor INSET MEMBER INSET CONSTANT)
    Q_PROPERTY(QColor ACTION_CALL MEMBER ACTION_CALL CONSTANT)
    Q_PROPERTY(QColor ACTION_RAISE MEMBER ACTION_RAISE CONSTANT)
    Q_PROPERTY(QColor ACTION_ALL_IN MEMBER ACTION_ALL_IN CONSTANT)
    Q_PROPERTY(QColor SECONDARY MEMBER SECONDARY CONSTANT)

    Q_PROPERTY(int SIZE_TITLE MEMBER SIZE_TITLE CONSTANT)
    Q_PROPERTY(int SIZE_HEADING MEMBER SIZE_HEADING CONSTANT)
    Q_PROPERTY(int SIZE_BODY MEMBER SIZE_BODY CONSTANT)
    Q_PROPERTY(int SIZE_CAPTION MEMBER SIZE_CAPTION CONSTANT)
    Q_PROPERTY(int BUTTON_S MEMBER BUTTON_S CONSTANT)
    Q_PROPERTY(int BUTTON_M MEMBER BUTTON_M CONSTANT)
    Q_PROPERTY(int BUTTON_L MEMBER BUTTON_L CONSTANT)
    Q_PROPERTY(int BUTTON_RADIUS MEMBER BUTTON_RADIUS CONSTANT)
    Q_PROPERTY(int BUTTON_MIN_WIDTH MEMBER BUTTON_MIN_WIDTH CONSTANT)

    Q_PROPERTY(QString font_family READ font_family NOTIFY font_family_changed)
    Q_PROPERTY(bool motion READ motion WRITE set_motion NOTIFY motion_changed)
    Q_PROPERTY(bool focus_visible READ focus_visible NOTIFY focus_visible_changed)
    Q_PROPERTY(int text_size READ text_size WRITE set_text_size NOTIFY text_size_changed)
    Q_PROPERTY(int canvas_width READ canvas_width NOTIFY text_size_changed)
    Q_PROPERTY(int canvas_height READ canvas_height NOTIFY text_size_changed)
    Q_PROPERTY(
        double render_scale READ render_scale WRITE set_render_scale NOTIFY render_scale_changed)

public:
    // Not default-constructible on purpose: QML must reach the one instance through create().
    explicit Style(QObject* parent);
    // The process-wide instance; QML's `UI` is this same object.
    static Style* instance();
    static Style* create(QQmlEngine*, QJSEngine*);

    const QColor TEXT { 0xee, 0xe9, 0xdc };
    const QColor MUTED { 0x97, 0xaa, 0xa8 };
    const QColor GOLD { 0xe5, 0xc1, 0x7a };
    const QColor GREEN { 0x23, 0x77, 0x66 };
    const QColor BACKGROUND { 0x0a, 0x11, 0x1b };
    const QColor PANEL { 0x15, 0x23, 0x2d };
    const QColor BORDER { 0x30, 0x44, 0x4d };
    const QColor BLUE { 0x70, 0xa8, 0xdf };
    const QColor SUCCESS { 0x7c, 0xd7, 0xb7 };
    const QColor DANGER { 0xf2, 0xa3, 0xa9 };
    const QColor CARD { 0x14, 0x2a, 0x32 };
    const QColor HERO { 0x16, 0x3c, 0x37 };
    const QColor INSET { 0x10, 0x22, 0x2a };
    const QColor ACTION_CALL { 0x2a, 0x8f, 0x78 };
    const QColor ACTION_RAISE { 0xd9, 0xb3, 0x6a };
    const QColor ACTION_ALL_IN { 0xb8, 0x4f, 0x5d };
    // The default fill of plain and secondary buttons.
    const QColor SECONDARY { 0x1d, 0x34, 0x3e };

    const int SIZE_TITLE = 28;
    const int SIZE_HEADING = 21;
    const int SIZE_BODY = 19;
    const int SIZE_CAPTION = 15;
    const int BUTTON_S = 44;
    const int BUTTON_M = 50;
    const int BUTTON_L = 58;
    const int BUTTON_RADIUS = 12;
    const int BUTTON_MIN_WIDTH = 64;

    QString font_family() const { return font_family_; }
    void set_font_family(const QString& family);
    bool motion() const { return motion_; }
    void set_motion(bool on);
    bool focus_visible() const { return focus_visible_; }
    int text_size() const { return text_size_; }
    void set_text_size(int size);
    // How many device pixels one canvas pixel covers; painted widgets size their textures
    // with it so that the scaled canvas stays sharp.
    double render_scale() const { return render_scale_; }
    void set_render_scale(double scale);
    int canvas_width() const { return canvas_size(text_size_).width(); }
    int canvas_height() const { return canvas_size(text_size_).height(); }

    Q_INVOKABLE QString money(qint64 chips, qint64 big_blind, bool use_bb) const;
    Q_INVOKABLE int snap_height(int requested) const { return ui::snap_height(requested); }
    Q_INVOKABLE int button_font_size(int snapped) const { return ui::button_font_size(snapped); }
    Q_INVOKABLE QColor lighten(const QColor& color, double amount) const
    {
        return lightened(color, amount);
    }
    Q_INVOKABLE QColor darken(const QColor& color, double amount) const
    {
        return darkened(color, amount);
    }
    Q_INVOKABLE QColor blend(const QColor& a, const QColor& b, double t) const
    {
        return blended(a, b, t);
    }
    Q_INVOKABLE QColor alpha(const QColor& color, double a) const { return with_alpha(color, a); }
    // Ink for text on a fill: the background colour on light fills, the text colour otherwise.
    Q_INVOKABLE QColor ink_for(const QColor& fill) const;
    // Makes the shared focus ring opaque (keyboard or gamepad seen) or transparent (pointer).
    Q_INVOKABLE void show_focus(bool visible);

signals:
    void font_family_changed();
    void motion_changed();
    void focus_visible_changed();
    void text_size_changed();
    void render_scale_changed();

private:
    QString font_family_ = QStringLiteral("sans-serif");
    bool motion_ = true;
    bool focus_visible_ = false;
    int text_size_ = 1;
    double render_scale_ = 1.0;
};

} // namespace tallowick::ui
