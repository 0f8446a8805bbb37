#pragma once

namespace tallowick::ui {

// The state machine of the drag-to-scroll container, kept free of events and clocks so that it
// can be driven and checked directly. Positions are vertical pointer coordinates in pixels,
// times are seconds on a monotonic clock.
//
// A press starts tracking; the drag begins once the pointer has moved DEAD_ZONE pixels, and
// from then on every move scrolls by the pointer's movement. Releasing leaves a fling that
// decays at DECAY px/s² until it is slower than STOP_SPEED. Taps on controls inside the list
// are refused while dragging and for ACTIVATE_DELAY after a release, so a drag never counts as
// a tap.
class DragScroll {
public:
    static constexpr double DEAD_ZONE = 12.0;
    static constexpr double MAX_FLING = 2200.0;
    static constexpr double DECAY = 2800.0;
    static constexpr double STOP_SPEED = 5.0;
    static constexpr double ACTIVATE_DELAY = 0.08;

    // The scrollable range is 0..max_offset; the offset is clamped into it.
    void set_max_offset(double max_offset);
    double max_offset() const { return max_offset_; }

    // Starts tracking a pointer at `y`; a press while one pointer is tracked is ignored.
    // Returns whether tracking started.
    bool press(double y, double t);
    // Follows the tracked pointer. Returns true when the move belongs to a drag (the container
    // consumes it so that controls underneath do not react).
    bool move(double y, double t);
    // Ends tracking; a drag that ends leaves its fling and stamps the release time.
    void release(double t);
    // Any wheel turn over the container stops the fling.
    void wheel();
    // Scrolls by `delta` pixels (the wheel's own scrolling).
    void scroll_by(double delta);
    // Advances the fling by `dt` seconds. Returns whether it is still moving.
    bool tick(double dt);
    // Stops any fling or drag and jumps to `value` (clamped).
    void reset(double value = 0.0);
    // Stops everything without moving, for a container that was hidden.
    void stop();

    bool can_activate(double t) const;
    bool tracking() const { return tracking_; }
    bool dragging() const { return dragging_; }
    bool flinging() const { return velocity_ != 0.0 && !tracking_; }
    double velocity() const { return velocity_; }
    // The offset rounded to whole pixels, as the content is placed.
    double offset() const;

private:
    void set_offset(double value);

    double max_offset_ = 0.0;
    double offset_ = 0.0;
    double velocity_ = 0.0;
    bool tracking_ = false;
    bool dragging_ = false;
    double press_y_ = 0.0;
    double last_y_ = 0.0;
    double last_t_ = 0.0;
    double release_t_ = -1.0;
};

} // namespace tallowick::ui
