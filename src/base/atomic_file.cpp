#include "base/atomic_file.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tallowick {

namespace {

class SystemFileIo final : public FileIo {
public:
    int open(const char* path, int flags, mode_t mode) override
    {
        return ::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        return ::write(fd, data, size);
    }
    int fsync(int fd) override { return ::fsync(fd); }
    int close(int fd) override { return ::close(fd); }
    int rename(const char* from, const char* to) override { return ::rename(from, to); }
    int unlink(const char* path) override { return ::unlink(path); }
};

std::atomic<FileIo*> installed { nullptr };

FileIo& io()
{
    return installed.load() ? *installed.load() : system_file_io();
}

std::error_code last_error()
{
    return { errno, std::generic_category() };
}

int open_retrying(const char* path, int flags, mode_t mode)
{
    int fd;
    do
        fd = io().open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int fsync_retrying(int fd)
{
    int rc;
    do
        rc = io().fsync(fd);
    while (rc < 0 && errno == EINTR);
    return rc;
}

// On Linux a close interrupted by a signal has still released the descriptor, and the data was
// flushed before, so an interruption there is not a failure.
int close_once(int fd)
{
    const int rc = io().close(fd);
    return rc < 0 && errno == EINTR ? 0 : rc;
}

std::error_code write_all(int fd, std::string_view contents)
{
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = io().write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return last_error();
        }
        if (n == 0)
            // A write that makes no progress would loop forever; the device is not taking data.
            return std::make_error_code(std::errc::io_error);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code sync_directory(const std::filesystem::path& directory)
{
    const int fd = open_retrying(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return last_error();
    std::error_code error;
    if (fsync_retrying(fd) < 0)
        error = last_error();
    if (close_once(fd) < 0 && !error)
        error = last_error();
    return error;
}

} // namespace

FileIo& system_file_io()
{
    static SystemFileIo calls;
    return calls;
}

FileIo* install_file_io(FileIo* replacement)
{
    return installed.exchange(replacement);
}

std::filesystem::path temporary_path(const std::filesystem::path& target)
{
    std::filesystem::path temp = target;
    temp += ".tmp";
    return temp;
}

std::error_code write_file_atomically(
    const std::filesystem::path& target, std::string_view contents)
{
    const std::filesystem::path temp = temporary_path(target);
    const auto fail = [&](std::error_code error) {
        const int saved = errno;
        io().unlink(temp.c_str());
        errno = saved;
        return error;
    };

    const int fd = open_retrying(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(last_error());
    std::error_code error = write_all(fd, contents);
    if (!error && fsync_retrying(fd) < 0)
        error = last_error();
    if (close_once(fd) < 0 && !error)
        error = last_error();
    if (error)
        return fail(error);
    if (io().rename(temp.c_str(), target.c_str()) < 0)
        return fail(last_error());

    std::filesystem::path directory = target.parent_path();
    if (directory.empty())
        directory = ".";
    return sync_directory(directory);
}

} // namespace tallowick
