/*
 * Turns pointer positions and times into a clamped scroll offset. While dragging, move() measures
 * the speed; release() keeps it, and repeated tick() calls spend it until it reaches zero. A new
 * press discards what is left.
 */
#include "ui/drag_scroll.h"

#include <algorithm>
#include <cmath>

namespace tallowick::ui {

void DragScroll::set_max_offset(double max_offset)
{
    max_offset_ = std::max(0.0, max_offset);
    // A shorter range may leave the old offset past its end, so it is clamped again.
    set_offset(offset_);
}

bool DragScroll::press(double y, double t)
{
    if (tracking_)
        return false;
    tracking_ = true;
    dragging_ = false;
    velocity_ = 0.0;
    press_y_ = y;
    last_y_ = y;
    last_t_ = t;
    return true;
}

bool DragScroll::move(double y, double t)
{
    if (!tracking_)
        return false;
    if (!dragging_) {
        if (std::abs(y - press_y_) < DEAD_ZONE)
            return false;
        dragging_ = true;
        // Scrolling starts from here, so the content does not jump by the distance spent in the
        // dead zone.
        last_y_ = y;
        last_t_ = t;
        return true;
    }
    const double dy = y - last_y_;
    const double dt = t - last_t_;
    set_offset(offset_ - dy);
    // Moving from 200 to 190 in 0.01 s scrolls by 10 px and gives 1000 px/s. Without elapsed time
    // the previous speed stands.
    if (dt > 0.0)
        velocity_ = std::clamp(-dy / dt, -MAX_FLING, MAX_FLING);
    last_y_ = y;
    last_t_ = t;
    return true;
}

void DragScroll::release(double t)
{
    if (!tracking_)
        return;
    tracking_ = false;
    if (dragging_) {
        dragging_ = false;
        release_t_ = t;
    } else {
        velocity_ = 0.0;
    }
}

void DragScroll::wheel()
{
    velocity_ = 0.0;
}

void DragScroll::scroll_by(double delta)
{
    set_offset(offset_ + delta);
}

bool DragScroll::tick(double dt)
{
    if (tracking_ || velocity_ == 0.0)
        return false;
    set_offset(offset_ + velocity_ * dt);
    // At 1000 px/s, a 0.1 s tick moves 100 px and leaves 720 px/s.
    const double slower = std::abs(velocity_) - DECAY * dt;
    velocity_ = slower < STOP_SPEED ? 0.0 : std::copysign(slower, velocity_);
    // A fling that ran into either end has nothing left to move.
    if (offset_ <= 0.0 || offset_ >= max_offset_)
        velocity_ = 0.0;
    return velocity_ != 0.0;
}

void DragScroll::reset(double value)
{
    stop();
    set_offset(value);
}

void DragScroll::stop()
{
    tracking_ = false;
    dragging_ = false;
    velocity_ = 0.0;
}

bool DragScroll::can_activate(double t) const
{
    if (dragging_)
        return false;
    // A negative stamp means no drag has ended yet.
    return release_t_ < 0.0 || t - release_t_ >= ACTIVATE_DELAY;
}

double DragScroll::offset() const
{
    return std::round(offset_);
}

void DragScroll::set_offset(double value)
{
    offset_ = std::clamp(value, 0.0, max_offset_);
}

} // namespace tallowick::ui
