#pragma once

#include <csignal>
#include <string>
#ifndef _WIN32
#include <fcntl.h>
#endif

namespace kerbo::detail {

#ifndef _WIN32
// Keeps SIGINT, SIGTERM and SIGHUP waiting for its life, so that a
// temporary file is never created or named without its removal being
// arranged.
class SignalsHeld {
public:
    SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld();

private:
    sigset_t previous_;
};
#endif

// Windows ends a process without signals the program could clean up after;
// Ctrl+C in a console is the one case, and RemovedOnSignal removes the
// registered names then (SetConsoleCtrlHandler). Nothing needs holding there.

// A temporary file's name that SIGINT, SIGTERM or SIGHUP removes before the
// process ends, for as long as the object lives. The handlers are installed
// while at least one name is registered and the earlier ones restored after;
// a signal that was ignored stays ignored. After removing the files the
// signal takes its earlier course: the default action (the process ends) or
// the handler that was there before.
class RemovedOnSignal {
public:
    RemovedOnSignal() = default;
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
    ~RemovedOnSignal() { Clear(); }

    // Registers `path`; on POSIX call with the signals held (SignalsHeld).
    void Set(const std::string& path);
#ifndef _WIN32
    // Registers `name` in the folder open as `folder`, which stays open for
    // as long as the name is registered: a name of any depth fits.
    void Set(int folder, const std::string& name);
#endif
    // Forgets the name (the file was renamed or removed).
    void Clear();

private:
    int slot_ = -1;
};

// The name of a temporary file that is removed when its holder goes, unless
// it was forgotten first (the file took the target's place).
class TemporaryName {
public:
    TemporaryName() = default;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() { Remove(); }

    // Call with the signals held, before the file is created under `path`.
    void Set(const std::string& path)
    {
        path_ = path;
        signal_.Set(path);
    }
#ifndef _WIN32
    // The name `name` in the folder open as `folder`, which stays open for
    // as long as this name does.
    void Set(int folder, const std::string& name)
    {
        folder_ = folder;
        path_ = name;
        signal_.Set(folder, name);
    }
#endif
    void Remove();
    void Forget()
    {
        signal_.Clear();
        path_.clear();
#ifndef _WIN32
        folder_ = AT_FDCWD;
#endif
    }
    bool Empty() const
    {
        return path_.empty();
    }
    const std::string& Path() const
    {
        return path_;
    }

private:
    std::string path_;
    RemovedOnSignal signal_;
#ifndef _WIN32
    int folder_ = AT_FDCWD;
#endif
};

} // namespace kerbo::detail
