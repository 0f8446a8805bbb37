#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace tallowick {

// The system calls the atomic writer makes, behind one small interface so that tests can make
// any one of them fail (ENOSPC, EIO) and check that nothing is lost. Every method follows the
// POSIX convention: −1 (or a negative count) with errno set on failure.
class FileIo {
public:
    virtual ~FileIo() = default;
    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;
};

// The real calls.
FileIo& system_file_io();

// Installs `io` for every later write (nullptr restores the system calls) and returns the one
// installed before. The program has one thread; tests install a fake around a single save.
FileIo* install_file_io(FileIo* io);

// Installs a fake for the lifetime of a scope.
class ScopedFileIo {
public:
    explicit ScopedFileIo(FileIo& io)
        : previous_(install_file_io(&io))
    {
    }
    ~ScopedFileIo() { install_file_io(previous_); }
    ScopedFileIo(const ScopedFileIo&) = delete;
    ScopedFileIo& operator=(const ScopedFileIo&) = delete;

private:
    FileIo* previous_;
};

// The name of the temporary file written beside `target`: the same name with ".tmp" appended.
std::filesystem::path temporary_path(const std::filesystem::path& target);

// Replaces `target` with `contents` so that a reader, a crash or a power cut sees either the old
// file or the complete new one, never a mixture: the text goes to the temporary file beside the
// target (partial writes continued, interrupted calls retried), which is flushed to the disk,
// closed and renamed over the target; then the directory itself is flushed so that the rename
// survives a power cut. Until the rename, any failure removes the temporary file, leaves the
// previous file untouched and returns the failing call's error. A failure to flush the directory
// after the rename is still returned, because durability is then not confirmed, although the
// new contents are already in place.
std::error_code write_file_atomically(
    const std::filesystem::path& target, std::string_view contents);

} // namespace tallowick
