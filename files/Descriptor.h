#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace kerbo::detail {

#ifdef _WIN32
// A handle closed on every path, or one borrowed and left open.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle, bool owned = true) : handle_(handle), owned_(owned) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }

    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void Reset(HANDLE handle, bool owned = true)
    {
        Close();
        handle_ = handle;
        owned_ = owned;
    }
    // Hands the handle over without closing it.
    HANDLE Release()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    void Close()
    {
        if (Valid() && owned_)
            ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool owned_ = true;
};
#else

// A descriptor closed on every path, or one borrowed and left open.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd, bool owned = true) : fd_(fd), owned_(owned) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_), owned_(other.owned_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            owned_ = other.owned_;
            other.fd_ = -1;
        }
        return *this;
    }
    ~Descriptor() { Close(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int fd, bool owned = true)
    {
        Close();
        fd_ = fd;
        owned_ = owned;
    }
    // Hands the descriptor over without closing it.
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Close()
    {
        if (fd_ >= 0 && owned_)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool owned_ = true;
};

// An advisory lock given up when its holder goes (a borrowed descriptor
// stays open, so closing would not end it).
class HeldLock {
public:
    HeldLock() = default;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock()
    {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_UN);
    }
    void Hold(int fd) { fd_ = fd; }

private:
    int fd_ = -1;
};

#endif

} // namespace kerbo::detail
