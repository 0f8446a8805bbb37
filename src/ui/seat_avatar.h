#pragma once

#include <QImage>
#include <QtQml/qqmlregistration.h>

#include "ui/painted.h"

namespace tallowick::ui {

// A seat's round portrait, or the first character of its name in the seat slot's accent when
// there is no portrait. The picture and the accent follow the seat slot, never the name.
class SeatAvatar : public tallowick::ui::Painted {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int seat READ seat WRITE set_seat NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE set_name NOTIFY changed)
    Q_PROPERTY(QString initial READ initial NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE set_active NOTIFY changed)
    Q_PROPERTY(bool has_portrait READ has_portrait NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)

public:
    static constexpr int SLOTS = 8;

    explicit SeatAvatar(QQuickItem* parent = nullptr);

    // The portrait slug and accent of a seat (seat 1 is slot 0; slots repeat every 8).
    static int slot_of(int seat);
    static QString slug(int seat);
    static QColor accent_of(int seat);

    Q_INVOKABLE void setup(int seat, const QString& name);

    int seat() const { return seat_; }
    void set_seat(int seat) { setup(seat, name_); }
    QString name() const { return name_; }
    void set_name(const QString& name) { setup(seat_, name); }
    QString initial() const { return initial_; }
    bool active() const { return active_; }
    void set_active(bool on);
    bool has_portrait() const { return !portrait_.isNull(); }
    QColor accent() const { return accent_of(seat_); }

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    int seat_ = 1;
    QString name_;
    QString initial_;
    int portrait_seat_ = -1;
    bool active_ = false;
    QImage portrait_;
};

// A small round token with "D", "SB" or "BB".
class SeatBadge : public tallowick::ui::Painted {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint WRITE set_tint NOTIFY changed)
    Q_PROPERTY(int font_size READ font_size NOTIFY changed)

public:
    explicit SeatBadge(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void set_text(const QString& text);
    QColor tint() const { return tint_; }
    void set_tint(const QColor& tint);
    // max(10, radius × 0.8) for texts longer than one character, radius × 1.12 otherwise.
    int font_size() const;

    void paint(QPainter* painter) override;

signals:
    void changed();

protected:
    void geometryChange(const QRectF& next, const QRectF& previous) override;

private:
    QString text_ = QStringLiteral("S");
    QColor tint_;
};

} // namespace tallowick::ui
