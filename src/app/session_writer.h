#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "poker/session.h"

namespace tallowick::app {

// Writes the table file on a thread of its own, so the frame that shows an action never waits
// for the disk (a crash-safe write syncs the file and its folder, which can take tens of
// milliseconds on a busy or slow disk). Only the newest state matters: a write asked for while
// another waits replaces it. Writes end in the order they were asked for; each one that ran is
// reported through `take_results`, and `on_done` is called from the writer's thread after each,
// so the owner can collect the results on its own thread.
class SessionWriter {
public:
    struct Result {
        std::string stamp;
        std::error_code error;
    };

    explicit SessionWriter(std::function<void()> on_done = {});
    // Waits for what was asked for, then stops the thread.
    ~SessionWriter();
    SessionWriter(const SessionWriter&) = delete;
    SessionWriter& operator=(const SessionWriter&) = delete;

    void submit(TableStorage::SessionWrite write);
    // The writes that ended since the last call, oldest first.
    std::vector<Result> take_results();
    // Blocks until nothing is waiting or being written.
    void flush();

private:
    void run();

    std::function<void()> on_done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<TableStorage::SessionWrite> next_;
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<Result> results_;
    std::thread thread_;
};

} // namespace tallowick::app
