#pragma once

#include <unistd.h>

#include <utility>

namespace pelorin {

// An open POSIX file descriptor, closed when the owner goes (close errors ignored: the files it is
// used for are read or handed to a child, never left half-written by us).
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }

    int get() const { return fd_; }

private:
    int fd_ = -1;
};

} // namespace pelorin
