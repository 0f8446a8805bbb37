#include "app/shell/navigator.h"

#include <QQuickWindow>
#include <algorithm>

namespace tallowick::app {

namespace {

std::size_t rank(const QString& name)
{
    const auto it = std::find(Navigator::LAYER_ORDER.begin(), Navigator::LAYER_ORDER.end(),
        name.toStdString());
    Q_ASSERT_X(it != Navigator::LAYER_ORDER.end(), "Navigator::add_layer", "unknown layer");
    return static_cast<std::size_t>(it - Navigator::LAYER_ORDER.begin());
}

} // namespace

Navigator::Navigator(QObject* parent)
    : QObject(parent)
{
    add_layer({ "confirm", [this] { return confirm_open_; }, [this] { cancel_confirmation(); },
        "confirm_dialog", "confirm_cancel" });
}

void Navigator::add_layer(Layer layer)
{
    const std::size_t place = rank(layer.name);
    const std::vector<Layer>& layers = stack_.layers();
    const auto before = std::find_if(layers.begin(), layers.end(),
        [place](const Layer& other) { return rank(other.name) > place; });
    stack_.insert_layer(static_cast<std::size_t>(before - layers.begin()), std::move(layer));
}

void Navigator::set_base(std::function<void()> back, std::function<bool(int)> keys)
{
    stack_.set_idle_back(std::move(back));
    base_keys_ = std::move(keys);
}

QString Navigator::top() const
{
    const ModalStack::Layer* layer = stack_.top();
    return layer ? layer->name : QString();
}

bool Navigator::has_layer(const QString& name) const
{
    const std::vector<Layer>& layers = stack_.layers();
    return std::any_of(
        layers.begin(), layers.end(), [&name](const Layer& layer) { return layer.name == name; });
}

bool Navigator::layer_open(const QString& name) const
{
    for (const Layer& layer : stack_.layers())
        if (layer.name == name)
            return layer.open && layer.open();
    return false;
}

QString Navigator::return_text() const
{
    if (layer_open(QStringLiteral("lobby")))
        return QStringLiteral("返回选桌");
    if (layer_open(QStringLiteral("home")))
        return QStringLiteral("返回主界面");
    return QStringLiteral("返回牌桌");
}

void Navigator::sync()
{
    // The screens follow their layers first, so focus goes to controls that are showing.
    const QString now = top();
    if (now != last_top_) {
        last_top_ = now;
        emit top_changed();
    }
    stack_.sync_focus();
}

void Navigator::confirm(const QString& heading, const QString& message, const QString& action,
    std::function<void()> accepted)
{
    confirm_callback_ = std::move(accepted);
    confirm_heading_ = heading;
    confirm_message_ = message;
    confirm_action_ = action;
    confirm_open_ = true;
    emit confirmation_changed();
    sync();
    redraw();
}

void Navigator::dismiss_confirmation()
{
    if (!confirm_open_)
        return;
    confirm_callback_ = nullptr;
    confirm_open_ = false;
    emit confirmation_changed();
}

void Navigator::ask_to_quit()
{
    confirm(QStringLiteral("退出 Tallowick？"), QStringLiteral("当前牌桌与已完成的记录会保留在本机。"),
        QStringLiteral("退出"), [this] { emit close_requested(); });
}

void Navigator::accept_confirmation()
{
    if (!confirm_open_)
        return;
    auto callback = std::move(confirm_callback_);
    confirm_callback_ = nullptr;
    confirm_open_ = false;
    emit confirmation_changed();
    sync();
    if (callback)
        callback();
    redraw();
    emit answered();
}

void Navigator::cancel_confirmation()
{
    if (!confirm_open_)
        return;
    confirm_callback_ = nullptr;
    confirm_open_ = false;
    emit confirmation_changed();
    sync();
    redraw();
    emit answered();
}

void Navigator::back()
{
    stack_.back();
}

bool Navigator::system_back(qint64 now_ms)
{
    return stack_.system_back(now_ms);
}

bool Navigator::key_pressed(int key, bool auto_repeat)
{
    if (auto_repeat)
        return true;
    if (key == Qt::Key_Escape) {
        back();
        return true;
    }
    if (is_open())
        return true;
    return base_keys_ && base_keys_(key);
}

} // namespace tallowick::app
