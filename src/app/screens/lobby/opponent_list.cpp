#include "app/screens/lobby/opponent_list.h"

namespace tallowick::app {

int OpponentList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(opponents_.size());
}

QVariant OpponentList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Opponent& opponent = opponents_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case SeatRole:
        return opponent.seat;
    case NameRole:
        return opponent.name;
    case LevelRole:
        return opponent.level;
    case TooltipRole:
        return opponent.tooltip;
    default:
        return {};
    }
}

QHash<int, QByteArray> OpponentList::roleNames() const
{
    return { { SeatRole, "seat" }, { NameRole, "name" }, { LevelRole, "level" },
        { TooltipRole, "tooltip" } };
}

void OpponentList::set(std::vector<Opponent> opponents)
{
    beginResetModel();
    opponents_ = std::move(opponents);
    endResetModel();
}

} // namespace tallowick::app
