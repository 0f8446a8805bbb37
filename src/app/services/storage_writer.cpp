#include "app/services/storage_writer.h"

#include "records/history.h"

namespace tallowick::app {

StorageWriter::StorageWriter(std::function<void()> on_done)
    : on_done_(std::move(on_done))
    , thread_([this] { run(); })
{
}

StorageWriter::~StorageWriter()
{
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return idle(); });
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StorageWriter::submit(TableStorage::RecordWrite write)
{
    {
        std::lock_guard lock(mutex_);
        records_.push_back(std::move(write));
    }
    wake_.notify_one();
}

void StorageWriter::submit(TableStorage::SessionWrite write)
{
    {
        std::lock_guard lock(mutex_);
        session_ = std::move(write);
    }
    wake_.notify_one();
}

std::vector<StorageWriter::Result> StorageWriter::take_results()
{
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void StorageWriter::flush()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return idle(); });
}

void StorageWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !records_.empty() || session_ || stopping_; });
        if (records_.empty() && !session_)
            return;
        Result result;
        busy_ = true;
        if (!records_.empty()) {
            TableStorage::RecordWrite write = std::move(records_.front());
            records_.pop_front();
            lock.unlock();
            result = { true, write.session_id, write.hand, {},
                History::save(write.record, write.file_name, write.directory) };
        } else {
            TableStorage::SessionWrite write = std::move(*session_);
            session_.reset();
            lock.unlock();
            result = { false, {}, 0, write.stamp, Session::write(write.record, write.directory) };
        }
        lock.lock();
        results_.push_back(std::move(result));
        // The write counts as ended once it has been announced, so a flush also waits for that.
        if (on_done_) {
            lock.unlock();
            on_done_();
            lock.lock();
        }
        busy_ = false;
        idle_.notify_all();
    }
}

} // namespace tallowick::app
