#pragma once

// Scrolls the drag-to-scroll container around an item so that the item shows near the top, as
// a user scrolls to reach a button further down a page. Items outside any container are left
// where they are. Columns place their children when the window polishes them, so the page is
// given a few frames first to settle a layout that just changed.
#include <QQuickItem>
#include <QTest>
#include <algorithm>

#include "ui/touch_scroll.h"

namespace tallowick::test {

inline void scroll_into_view(QQuickItem* item)
{
    if (!item)
        return;
    QTest::qWait(40);
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        auto* scroll = qobject_cast<ui::TouchScroll*>(parent);
        if (!scroll)
            continue;
        const double top = item->mapToItem(scroll->content(), QPointF(0, 0)).y();
        scroll->reset_scroll(std::max(0.0, top - 20));
        QTest::qWait(40);
        return;
    }
}

} // namespace tallowick::test
