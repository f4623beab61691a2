#pragma once

// Another user's process that holds a file open on its descriptor 3, as
// `exec 3< file; sleep 60` in their shell would: /proc/PID/fd/3 names the
// file for as long as the object lives.

#include <csignal>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kerbo::testing {

class HeldOpen {
public:
    // Opens `path` for reading and runs on as `user` (when the tests run as
    // root): opened before the drop, so that a test folder the user may not
    // reach (a TMPDIR only root may enter) changes nothing.
    HeldOpen(const std::filesystem::path& path, uid_t user)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
            const bool held = fd >= 0 && (fd == 3 || ::dup2(fd, 3) == 3);
            const bool dropped = ::geteuid() != 0 ||
                                 (::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0);
            const char ok = held && dropped ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = '0';
        if (child_ > 0)
            (void)!::read(ready[0], &ok, 1);
        ::close(ready[0]);
        holding_ = ok == '1';
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    ~HeldOpen()
    {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }

    bool Holding() const { return holding_; }
    // The name of the held file through the other process.
    std::string Link() const { return "/proc/" + std::to_string(child_) + "/fd/3"; }

private:
    pid_t child_ = -1;
    bool holding_ = false;
};

} // namespace kerbo::testing
