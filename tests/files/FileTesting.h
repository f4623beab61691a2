#pragma once

// What the file tests share: a list that keeps its bytes, a folder of their
// own, other programs played by child processes, system calls swapped at
// the seam.

#include "Bytes.h"
#include "RawList.h"
#include "TemporaryFolder.h"
#include "files/OsCalls.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kerbo::testing {

namespace fs = std::filesystem;

// A child process holding a flock on a file until the holder goes.
class LockHolder {
public:
    LockHolder(const fs::path& path, int operation)
    {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            std::abort();
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(path.c_str(), O_RDONLY);
            const char ok = fd >= 0 && ::flock(fd, operation) == 0 ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            char ignored;
            (void)!::read(release[0], &ignored, 1); // ends when the parent closes it
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char ok = '0';
        (void)!::read(ready[0], &ok, 1);
        ::close(ready[0]);
        locked_ = ok == '1';
    }
    ~LockHolder()
    {
        ::close(release_);
        ::waitpid(child_, nullptr, 0);
    }
    bool Locked() const { return locked_; }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

// Swaps one system call for the life of the object.
template <typename Call>
class Injected {
public:
    Injected(Call os::Calls::*member, Call replacement) : member_(member), saved_(os::Current().*member)
    {
        os::Current().*member_ = replacement;
    }
    ~Injected() { os::Current().*member_ = saved_; }

private:
    Call os::Calls::*member_;
    Call saved_;
};

using OpenCall = int (*)(int, const char*, int, mode_t);

// A file system without unnamed temporary files.
inline int OpenWithoutTmpFile(int folder, const char* name, int flags, mode_t mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::openat(folder, name, flags, mode);
}

// How a child process ended.
struct Ending {
    bool exited = false;
    int code = -1;
    int signal = 0;
};

constexpr uid_t kNobody = 65534;

// A sticky world-writable folder "tmp" in `parent`, which only its owner may
// write to, as /tmp is.
inline fs::path MakeStickyFolder(const fs::path& parent)
{
    fs::permissions(parent, fs::perms(0755));
    const fs::path folder = parent / "tmp";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(01777));
    return folder;
}

// Whose link in a sticky world-writable folder is followed: the kernel's
// protected-symlinks rule follows one's own and the folder owner's, never a
// stranger's.
struct StickyLinkCase {
    const char* name;
    uid_t linkOwner;
    uid_t folderOwner;
    bool followed;
};

inline std::vector<StickyLinkCase> StickyLinkCases()
{
    const uid_t me = ::geteuid();
    const uid_t other = me == kNobody ? 0 : kNobody;
    return {
        {"a stranger's link", other, me, false},
        {"my own link", me, me, true},
        {"the folder owner's link", other, other, true},
    };
}

// Who a child process runs as.
struct User {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups{};
};

// Runs `body` in a child process (as `user` where one is given and the tests
// run as root); the child's exit code is what `body` returns. A `folder` is
// entered before the drop, so that the user reaches names relative to it
// whatever lies above it (TMPDIR in a folder only root may enter).
inline Ending InChild(const std::function<int()>& body, const std::optional<User>& user,
                      const fs::path& folder = {})
{
    const bool drop = user && ::geteuid() == 0;
    const pid_t child = ::fork();
    if (child == 0) {
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            ::_exit(96);
        if (drop && (::setgroups(user->groups.size(), user->groups.data()) != 0 || ::setgid(user->gid) != 0 ||
                     ::setuid(user->uid) != 0))
            ::_exit(99);
        int code = 98;
        try {
            code = body();
        } catch (...) {
            code = 97;
        }
        ::_exit(code);
    }
    int status = 0;
    Ending ending;
    if (::waitpid(child, &status, 0) != child)
        return ending;
    ending.exited = WIFEXITED(status);
    ending.code = ending.exited ? WEXITSTATUS(status) : -1;
    ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return ending;
}

// The same, as the user nobody when `asNobody` (anyone but root is no
// administrator already).
inline Ending InChild(const std::function<int()>& body, bool asNobody = false, const fs::path& folder = {})
{
    return InChild(body, asNobody ? std::optional<User>(User{kNobody, kNobody}) : std::nullopt, folder);
}

// A child process that runs `step` over and over until the holder goes.
class Repeater {
public:
    explicit Repeater(const std::function<void()>& step)
    {
        child_ = ::fork();
        if (child_ == 0) {
            for (;;)
                step();
        }
    }
    Repeater(const Repeater&) = delete;
    Repeater& operator=(const Repeater&) = delete;
    ~Repeater()
    {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }

private:
    pid_t child_ = -1;
};

// Each test in a fresh folder of its own.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = folder_.Path(); }

    fs::path Path(const std::string& name) const { return dir_ / name; }

    std::set<std::string> Entries(const fs::path& folder) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::set<std::string> Entries() const { return Entries(dir_); }

    static ino_t Inode(const fs::path& path)
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    TemporaryFolder folder_{"kerbo-files-"};
    fs::path dir_;
};

} // namespace kerbo::testing
