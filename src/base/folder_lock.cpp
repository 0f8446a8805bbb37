#include "base/folder_lock.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/atomic_file.h"

namespace tallowick {

FolderLock FolderLock::take(const std::filesystem::path& folder)
{
    FolderLock lock;
    if (create_directories_durably(folder))
        return lock;
    const std::filesystem::path path = folder / std::string(FILE_NAME);
    int fd;
    do
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return lock;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc < 0 && errno == EINTR);
    if (rc == 0) {
        lock.fd_ = fd;
        lock.state_ = State::Held;
        return lock;
    }
    if (errno == EWOULDBLOCK)
        lock.state_ = State::Busy;
    ::close(fd);
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , state_(std::exchange(other.state_, State::Unavailable))
{
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
    }
    return *this;
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace tallowick
