#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "records/session.h"

namespace tallowick::app {

// Writes the stored hands and the table file on a thread of its own, so the frame that shows an
// action never waits for the disk (a crash-safe write syncs the file and its folder, which can
// take tens of milliseconds on a busy or slow disk). Every finished hand is written, in order,
// before any table file asked for after it; of the table file only the newest state matters, so
// one asked for while another waits replaces it. Each write that ran is reported through
// `take_results`, and `on_done` is called from the writer's thread after each one, so the owner
// can collect the results on its own thread.
class StorageWriter {
public:
    struct Result {
        bool record = false; // a finished hand (else the table file)
        std::string session_id; // a finished hand's session
        int hand = 0; // a finished hand's number
        std::string stamp; // the table file's stamp
        std::error_code error;
    };

    explicit StorageWriter(std::function<void()> on_done = {});
    // Waits for what was asked for, then stops the thread.
    ~StorageWriter();
    StorageWriter(const StorageWriter&) = delete;
    StorageWriter& operator=(const StorageWriter&) = delete;

    void submit(TableStorage::RecordWrite write);
    void submit(TableStorage::SessionWrite write);
    // The writes that ended since the last call, oldest first.
    std::vector<Result> take_results();
    // Blocks until nothing is waiting, being written or being announced.
    void flush();

private:
    void run();
    bool idle() const { return records_.empty() && !session_ && !busy_; }

    std::function<void()> on_done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<TableStorage::RecordWrite> records_;
    std::optional<TableStorage::SessionWrite> session_;
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<Result> results_;
    std::thread thread_;
};

} // namespace tallowick::app
