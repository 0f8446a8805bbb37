#pragma once

#include <filesystem>
#include <string_view>

namespace tallowick {

// An advisory lock on a per-user data folder, so that one program at a time writes there: two
// writers would interleave their saves of the same files. The lock is an exclusive flock on a
// small file in the folder; the system releases it when the holder ends in any way (a kill
// included), so a stale lock cannot outlive its program.
class FolderLock {
public:
    static constexpr std::string_view FILE_NAME = "tallowick.lock";
    // What the app and the command-line tool say when another program holds the folder.
    static constexpr std::string_view IN_USE = "数据目录正被另一个 Tallowick 使用";

    enum class State {
        Held, // this object holds the lock
        Busy, // another program holds it
        Unavailable, // no lock file could be made (a read-only or missing folder): nothing is held
    };

    // Creates the folder when missing and takes the lock without waiting.
    static FolderLock take(const std::filesystem::path& folder);

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    State state() const { return state_; }
    bool busy() const { return state_ == State::Busy; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

} // namespace tallowick
