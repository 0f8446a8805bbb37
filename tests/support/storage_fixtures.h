#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/atomic_file.h"
#include "base/json_util.h"

namespace tallowick::testing {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        static std::atomic<int> counter { 0 };
        path_ = std::filesystem::temp_directory_path()
            / ("tallowick-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The real system calls, except that the call with index `fail_at` (counting every open, write,
// fsync, close, rename and mkdir from 0) fails with `error`, and with `persistent` every later one
// too. Writes can be cut short and interrupted to exercise the writer's loops. Removing files
// always works, as it does on a full disk.
class FailingFileIo final : public FileIo {
public:
    int fail_at = -1;
    bool persistent = false;
    int error = ENOSPC;
    std::size_t max_write = SIZE_MAX;
    bool interrupt_writes = false;

    int calls = 0;
    bool renamed = false; // a rename went through

    int open(const char* path, int flags, mode_t mode) override
    {
        return failing() ? -1 : ::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        if (interrupt_writes && (interrupted_ = !interrupted_)) {
            errno = EINTR;
            return -1;
        }
        return failing() ? -1 : ::write(fd, data, std::min(size, max_write));
    }
    int fsync(int fd) override { return failing() ? -1 : ::fsync(fd); }
    int close(int fd) override
    {
        const bool fail = failing();
        const int rc = ::close(fd);
        if (fail)
            errno = error;
        return fail ? -1 : rc;
    }
    int rename(const char* from, const char* to) override
    {
        if (failing())
            return -1;
        const int rc = ::rename(from, to);
        renamed = renamed || rc == 0;
        return rc;
    }
    int unlink(const char* path) override { return ::unlink(path); }
    int rename_noreplace(const char* from, const char* to) override
    {
        if (failing())
            return -1;
        const int rc = system_file_io().rename_noreplace(from, to);
        renamed = renamed || rc == 0;
        return rc;
    }
    int mkdir(const char* path, mode_t mode) override
    {
        return failing() ? -1 : ::mkdir(path, mode);
    }

private:
    bool failing()
    {
        const int index = calls++;
        const bool fail = fail_at >= 0 && (persistent ? index >= fail_at : index == fail_at);
        if (fail)
            errno = error;
        return fail;
    }
    bool interrupted_ = false;
};

// The real system calls, noting every path opened (with its flags) and every directory flushed,
// in order, so that a test can see what a writer created and which folder entries it made
// durable.
class RecordingFileIo final : public FileIo {
public:
    struct Opened {
        std::string path;
        int flags = 0;
    };
    std::vector<Opened> opened;
    std::vector<std::string> synced_directories;

    int open(const char* path, int flags, mode_t mode) override
    {
        opened.push_back({ path, flags });
        const int fd = ::open(path, flags, mode);
        if (fd >= 0 && (flags & O_DIRECTORY))
            directories_[fd] = path;
        return fd;
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        return ::write(fd, data, size);
    }
    int fsync(int fd) override
    {
        if (const auto it = directories_.find(fd); it != directories_.end())
            synced_directories.push_back(it->second);
        return ::fsync(fd);
    }
    int close(int fd) override
    {
        directories_.erase(fd);
        return ::close(fd);
    }
    int rename(const char* from, const char* to) override { return ::rename(from, to); }
    int unlink(const char* path) override { return ::unlink(path); }

private:
    std::map<int, std::string> directories_;
};

// Runs `save` with each of its system calls failing in turn, transiently and persistently, with
// `target` holding `old_bytes` before every attempt (no file at all when there are none). A
// failure before the rename must leave the old file byte for byte (or no file); a failure after
// it (flushing the directory) leaves the new file. Either way the failure is reported (`failed`
// checks the caller's own report), and no temporary file is left. A plain save afterwards must
// succeed. Returns the number of calls a save makes.
inline int fail_each_call(const std::filesystem::path& target,
    const std::optional<std::string>& old_bytes, const std::function<void()>& restore_state,
    const std::function<bool()>& save)
{
    const auto reset = [&] {
        if (old_bytes)
            write_bytes(target, *old_bytes);
        else
            std::filesystem::remove(target);
        restore_state();
    };
    int total = 0;
    for (bool persistent : { false, true }) {
        for (int index = 0;; ++index) {
            reset();
            FailingFileIo io;
            io.fail_at = index;
            io.persistent = persistent;
            io.error = index % 2 ? EIO : ENOSPC;
            bool failed = false;
            {
                ScopedFileIo scope(io);
                failed = save();
            }
            if (io.calls <= index) {
                EXPECT_FALSE(failed) << "a save with no failing call reported a failure";
                total = index;
                break;
            }
            const std::string where = (persistent ? "persistent" : "transient")
                + std::string(" failure of call ") + std::to_string(index);
            EXPECT_TRUE(failed) << where;
            EXPECT_EQ(temporaries_of(target), std::vector<std::filesystem::path>()) << where;
            if (!old_bytes)
                EXPECT_EQ(std::filesystem::exists(target), io.renamed) << where;
            else if (!io.renamed)
                EXPECT_EQ(read_bytes(target), *old_bytes) << where;
            else
                EXPECT_NE(read_bytes(target), *old_bytes) << where;
            if (index > 64) {
                ADD_FAILURE() << "a save makes more calls than expected";
                break;
            }
        }
    }
    reset();
    EXPECT_FALSE(save()) << "a save after the failures did not succeed";
    return total;
}

// Every integer of a document turned into a real, as another writer might store it.
inline Json as_reals(const Json& value)
{
    if (value.is_number_integer())
        return Json(static_cast<double>(value.get<std::int64_t>()));
    if (value.is_array() || value.is_object()) {
        Json out = value;
        for (auto& item : out)
            item = as_reals(item);
        return out;
    }
    return value;
}

} // namespace tallowick::testing
