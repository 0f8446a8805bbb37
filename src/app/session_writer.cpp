#include "app/session_writer.h"

#include "poker/history.h"

namespace tallowick::app {

SessionWriter::SessionWriter(std::function<void()> on_done)
    : on_done_(std::move(on_done))
    , thread_([this] { run(); })
{
}

SessionWriter::~SessionWriter()
{
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !next_ && !busy_; });
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SessionWriter::submit(TableStorage::SessionWrite write)
{
    {
        std::lock_guard lock(mutex_);
        next_ = std::move(write);
    }
    wake_.notify_one();
}

std::vector<SessionWriter::Result> SessionWriter::take_results()
{
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void SessionWriter::flush()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !next_ && !busy_; });
}

void SessionWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return next_ || stopping_; });
        if (!next_)
            return;
        TableStorage::SessionWrite write = std::move(*next_);
        next_.reset();
        busy_ = true;
        lock.unlock();
        const std::error_code error
            = History::save(write.record, Session::FILE_NAME, write.directory);
        lock.lock();
        busy_ = false;
        results_.push_back({ std::move(write.stamp), error });
        idle_.notify_all();
        if (on_done_) {
            lock.unlock();
            on_done_();
            lock.lock();
        }
    }
}

} // namespace tallowick::app
