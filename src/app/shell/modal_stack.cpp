#include "app/shell/modal_stack.h"

#include <QDateTime>
#include <QQuickWindow>

namespace tallowick::app {

const ModalStack::Layer* ModalStack::top() const
{
    for (const Layer& layer : layers_)
        if (layer.open && layer.open())
            return &layer;
    return nullptr;
}

void ModalStack::back()
{
    for (const Layer& layer : layers_) {
        if (layer.name == step_at_ && step_ && step_())
            return;
        if (layer.open && layer.open()) {
            if (layer.back)
                layer.back();
            return;
        }
    }
    if (idle_back_)
        idle_back_();
}

bool ModalStack::system_back(qint64 now_ms)
{
    if (now_ms < 0)
        now_ms = QDateTime::currentMSecsSinceEpoch();
    if (now_ms - last_system_back_ < SYSTEM_BACK_GAP_MS)
        return false;
    last_system_back_ = now_ms;
    back();
    return true;
}

QQuickItem* ModalStack::find_item(QQuickItem* root, const QString& name)
{
    if (!root || name.isEmpty())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find_item(child, name))
            return found;
    return nullptr;
}

void ModalStack::block(QQuickItem* item, QQuickItem* keep)
{
    if (item == keep)
        return;
    if (!blocked_.contains(item)) {
        blocked_.insert(item, item->activeFocusOnTab());
        blocked_items_.emplace_back(item);
    }
    item->setActiveFocusOnTab(false);
    for (QQuickItem* child : item->childItems())
        block(child, keep);
}

void ModalStack::block_background(QQuickItem* node)
{
    if (host_)
        block(host_, node);
}

void ModalStack::restore_background()
{
    for (const QPointer<QQuickItem>& item : blocked_items_)
        if (item)
            item->setActiveFocusOnTab(blocked_.value(item.data()));
    blocked_.clear();
    blocked_items_.clear();
}

void ModalStack::sync_focus()
{
    restore_background();
    if (!host_)
        return;
    const Layer* layer = top();
    if (!layer) {
        // Back at the bare table: the shortcuts are read by the screen root.
        const QQuickItem* focused = host_->window() ? host_->window()->activeFocusItem() : nullptr;
        if (!focused || !focused->isVisible())
            host_->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    // Focus moves into the layer first: the item that has it cannot be made unfocusable.
    QQuickItem* root = find(layer->item);
    QQuickItem* target = find_item(root, layer->focus);
    if (target && target->isVisible())
        target->forceActiveFocus(Qt::OtherFocusReason);
    else if (root)
        root->forceActiveFocus(Qt::OtherFocusReason);
    block_background(root);
}

} // namespace tallowick::app
