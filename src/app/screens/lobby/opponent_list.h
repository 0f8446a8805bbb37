#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tallowick::app {

// The lobby's computer opponents, one row per seat after seat 0.
class OpponentList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the lobby")

public:
    struct Opponent {
        int seat = 0;
        QString name;
        QString level;
        QString tooltip;
    };
    enum Role { SeatRole = Qt::UserRole + 1, NameRole, LevelRole, TooltipRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void set(std::vector<Opponent> opponents);

private:
    std::vector<Opponent> opponents_;
};

} // namespace tallowick::app
