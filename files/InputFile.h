#pragma once

#include "files/Descriptor.h"
#include "files/FileErrors.h"
#include "files/FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kerbo {

// A file being read, in blocks or whole. On Windows the file is opened
// with read sharing only, so nobody writes it while it is read and a file
// being written is not opened. On POSIX a regular file carries a shared
// advisory lock (flock) for as long as the object lives, so that writers who
// lock keep out; the lock is taken before the size is looked at, so the size
// is never a half-written file's. Opening never blocks on something that is
// not a regular file (a FIFO without a writer).
class InputFile {
public:
    // Whether reading something that is not a regular file (a FIFO, a
    // device) waits for more, as a filter does, or ends with what is there,
    // as a window must that would otherwise freeze.
    enum class Waiting { ForInput, Never };

    // Opens `path`. Fails with EFOpenError: missing, a folder, no right to
    // read, locked exclusively by another program.
    explicit InputFile(const std::string& path, Waiting waiting = Waiting::ForInput);

    // Reads from a descriptor that is already open (standard input) and stays
    // open; `name` stands for it in messages. A regular file there is locked
    // and checked as a named one.
    InputFile(int fd, std::string name);

    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Up to `size` bytes into `buffer`; 0 only at the end (without waiting:
    // also when nothing more is there now). A regular file ends where its
    // size under the lock said: more that another program appends meanwhile
    // is not read, and an end that comes sooner (the file was cut short by a
    // program that does not lock) fails. Fails with EReadError.
    std::size_t Read(char* buffer, std::size_t size);

    const std::string& Name() const { return name_; }
    FileIdentity Identity() const { return identity_; }
    bool IsRegular() const { return regular_; }
    // For a regular file the bytes from where reading starts to its end, taken
    // under the lock (0 for /proc files, which are read to their end anyway);
    // 0 for anything else.
    std::int64_t Size() const { return size_; }

private:
    // Keeps writers out and takes the size under that lock: on POSIX a
    // shared flock; on Windows the open's sharing mode is the lock.
    void TakeLock();
    // One read of the system's, up to `size` bytes; 0 at the end.
    std::size_t ReadSome(char* buffer, std::size_t size);

    std::string name_;
#ifdef _WIN32
    detail::Handle file_;
    bool borrowed_ = false;
#else
    detail::Descriptor file_;
    detail::HeldLock lock_; // given up before the descriptor closes
#endif
    bool regular_ = false;
    bool waits_ = true;
    std::int64_t size_ = 0;
    std::int64_t left_ = 0; // of size_, not read yet
    FileIdentity identity_;
};

} // namespace kerbo
