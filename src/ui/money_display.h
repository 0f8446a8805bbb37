#pragma once

#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include "ui/painted.h"

namespace tallowick::ui {

// A chip amount with its unit, in one of three roles: a seat's "stack", a "wager" in front of
// a seat (the bet marker) and the "pot" with its caption. The number shrinks to fit its width
// (never below 12 px) and the content rectangle tells the table where the drawing really is.
class MoneyDisplay : public tallowick::ui::Painted {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 amount READ amount NOTIFY changed)
    Q_PROPERTY(qint64 blind READ blind NOTIFY changed)
    Q_PROPERTY(bool use_bb READ use_bb NOTIFY changed)
    Q_PROPERTY(QString role READ role WRITE set_role NOTIFY changed)
    Q_PROPERTY(int number_size READ number_size WRITE set_number_size NOTIFY changed)
    Q_PROPERTY(QString caption READ caption WRITE set_caption NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString number_text READ number_text NOTIFY changed)
    Q_PROPERTY(QString unit_text READ unit_text NOTIFY changed)
    Q_PROPERTY(QString hover_text READ hover_text NOTIFY changed)
    Q_PROPERTY(int fitted_size READ fitted_size NOTIFY changed)
    Q_PROPERTY(QRectF content_rect READ content_rect NOTIFY changed)

public:
    explicit MoneyDisplay(QQuickItem* parent = nullptr);

    // The number part of the money text with thousands grouped by ",": 1000000 chips read
    // "1,000,000", 10005 chips at a big blind of 10 in big-blind units read "1,000.5".
    static QString grouped_number(qint64 chips, qint64 big_blind, bool use_bb);
    // The smallest height each role needs.
    static int minimum_height(const QString& role);

    Q_INVOKABLE void configure(const QString& role, int number_size);
    Q_INVOKABLE void set_amount(qint64 chips, qint64 big_blind, bool use_bb);
    Q_INVOKABLE QRectF get_content_rect() const { return content_; }

    qint64 amount() const { return amount_; }
    qint64 blind() const { return blind_; }
    bool use_bb() const { return use_bb_; }
    QString role() const { return role_; }
    void set_role(const QString& role);
    int number_size() const { return number_size_; }
    void set_number_size(int size);
    QString caption() const { return caption_; }
    void set_caption(const QString& caption);
    QString text() const { return text_; }
    QString number_text() const { return number_; }
    QString unit_text() const { return use_bb_ ? QStringLiteral("BB") : QStringLiteral("筹码"); }
    QString hover_text() const;
    int fitted_size() const { return fitted_; }
    QRectF content_rect() const { return content_; }

    void paint(QPainter* painter) override;

signals:
    void changed();

protected:
    void geometryChange(const QRectF& next, const QRectF& previous) override;

private:
    void refresh();
    void arrange();

    qint64 amount_ = 0;
    qint64 blind_ = 10;
    bool use_bb_ = false;
    bool drawn_ = false; // refresh has run: the texts match the fields
    QString role_ = QStringLiteral("stack");
    int number_size_ = 21;
    QString caption_ = QStringLiteral("总底池");
    QString text_ = QStringLiteral("0");
    QString number_ = QStringLiteral("0");
    // Arrangement results.
    int fitted_ = 21;
    int unit_size_ = 12;
    QPointF number_at_;
    QPointF unit_at_;
    QRectF content_;
};

} // namespace tallowick::ui
