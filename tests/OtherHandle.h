#pragma once

// Another program's handle on a file, for as long as the object lives: how
// Windows tests play a program that holds a file open.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <windows.h>

namespace kerbo::testing {

class OtherHandle {
public:
    OtherHandle(const std::filesystem::path& path, DWORD access, DWORD share)
        : handle_(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr))
    {
    }
    OtherHandle(const OtherHandle&) = delete;
    OtherHandle& operator=(const OtherHandle&) = delete;
    ~OtherHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }
    bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// Another program's handle on a file from now until `milliseconds` have
// passed, or until the object goes.
class HeldFor {
public:
    HeldFor(const std::filesystem::path& path, DWORD share, DWORD milliseconds)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)),
          thread_([this, milliseconds] {
              std::unique_lock lock(mutex_);
              over_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return ended_; });
              if (handle_ != INVALID_HANDLE_VALUE)
                  ::CloseHandle(handle_);
          })
    {
    }
    HeldFor(const HeldFor&) = delete;
    HeldFor& operator=(const HeldFor&) = delete;
    ~HeldFor()
    {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        over_.notify_one();
        thread_.join();
    }
    bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
    std::mutex mutex_;
    std::condition_variable over_;
    bool ended_ = false;
    std::thread thread_;
};

} // namespace kerbo::testing
