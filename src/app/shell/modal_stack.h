#pragma once

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace tallowick::app {

// The screens that sit above the table, topmost first. The first open layer is the top modal:
// it receives the back action (Escape or the system back button) and keyboard focus, and every
// control outside it is made unfocusable until it closes.
class ModalStack {
public:
    struct Layer {
        QString name;
        std::function<bool()> open; // whether the layer's screen is showing
        std::function<void()> back; // what the back action does on it
        QString item; // objectName of the layer's root item in the screen tree
        QString focus; // objectName of the control inside it that takes focus
    };

    // Two back events closer together than this come from one press.
    static constexpr qint64 SYSTEM_BACK_GAP_MS = 350;

    // The root of the screen tree, walked when focus is confined.
    void setup(QQuickItem* host) { host_ = host; }
    void add_layer(Layer layer) { layers_.push_back(std::move(layer)); }
    // Adds a layer before the layer at `index` (or last).
    void insert_layer(std::size_t index, Layer layer)
    {
        layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(std::min(index, layers_.size())),
            std::move(layer));
    }
    const std::vector<Layer>& layers() const { return layers_; }
    // What back does with no layer open (the bare table).
    void set_idle_back(std::function<void()> action) { idle_back_ = std::move(action); }
    // A step that back takes on reaching the layer `name` in its walk, before that layer or any
    // below it: `step` returns whether it did something, and then the walk stops there.
    void set_step_at(QString name, std::function<bool()> step)
    {
        step_at_ = std::move(name);
        step_ = std::move(step);
    }

    // The top modal, or nullptr.
    const Layer* top() const;
    bool is_open() const { return top() != nullptr; }
    // Walks the layers topmost first: the first open one runs its back action; with none open
    // the idle action runs. The step of set_step_at may stop the walk on its way.
    void back();
    // A back event of the system (Android's back button); `now_ms` < 0 reads the clock.
    // Returns false when it was dropped as the double of an earlier one.
    bool system_back(qint64 now_ms = -1);

    // Restores every control's focus mode, then, with a modal open, makes every control outside
    // it unfocusable and gives focus to its focus control.
    void sync_focus();
    // Makes every control outside `node` unfocusable, remembering their modes.
    void block_background(QQuickItem* node);
    // Puts the remembered focus modes back.
    void restore_background();

    // The item of that name in the screen tree, or nullptr.
    QQuickItem* find(const QString& name) const { return find_item(host_, name); }
    // The first item of that name below `root` in the visual tree (the delegates of a repeater
    // are not QObject children of the item that shows them, so findChild misses them).
    static QQuickItem* find_item(QQuickItem* root, const QString& name);

private:
    void block(QQuickItem* item, QQuickItem* keep);

    QPointer<QQuickItem> host_;
    std::vector<Layer> layers_;
    std::function<void()> idle_back_;
    QString step_at_;
    std::function<bool()> step_;
    QHash<QQuickItem*, bool> blocked_; // control -> its activeFocusOnTab before blocking
    std::vector<QPointer<QQuickItem>> blocked_items_;
    qint64 last_system_back_ = -1000;
};

} // namespace tallowick::app
