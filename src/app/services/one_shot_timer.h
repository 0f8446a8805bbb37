#pragma once

#include <QTimer>
#include <functional>

namespace tallowick::app {

// The computer's one-shot delay between actions. The controller only talks to this interface,
// so tests can replace the clock and fire the timer when they choose.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // (Re)starts the countdown; a running one is replaced.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool is_active() const = 0;
    // The delay of the last start.
    virtual int interval() const = 0;
    // Called when the countdown ends.
    std::function<void()> fired;
};

// The real timer, on the Qt event loop.
class QtOneShotTimer : public OneShotTimer {
public:
    QtOneShotTimer()
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (fired)
                fired();
        });
    }
    void start(int milliseconds) override { timer_.start(milliseconds); }
    void stop() override { timer_.stop(); }
    bool is_active() const override { return timer_.isActive(); }
    int interval() const override { return timer_.interval(); }

private:
    QTimer timer_;
};

} // namespace tallowick::app
