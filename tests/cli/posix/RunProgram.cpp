#include "RunProgram.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kerbo::testing {

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// A copy that everyone may run of a program that only its owner may (built
// with umask 077); gone with the object. It is started from a descriptor
// as the original is, so the folders above it need not be open to anyone.
class ProgramCopy {
public:
    explicit ProgramCopy(const fs::path& program)
    {
        std::string pattern = (fs::temp_directory_path() / "kerbo-program-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        folder_ = pattern;
        copy_ = folder_ / program.filename();
        fs::copy_file(program, copy_);
        fs::permissions(folder_,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(copy_,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;
    ~ProgramCopy()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    const fs::path& Path() const { return copy_; }

private:
    fs::path folder_;
    fs::path copy_;
};

bool RunnableByOthers(const fs::path& program)
{
    struct stat info {};
    return ::stat(program.c_str(), &info) == 0 && (info.st_mode & S_IXOTH);
}

// Why the child could not start the program, sent through a pipe that the
// program's start closes.
struct StartFailure {
    int error = 0;
    char step[32] = {};
};

[[noreturn]] void FailStart(int report, const char* step)
{
    StartFailure failure;
    failure.error = errno;
    std::strncpy(failure.step, step, sizeof failure.step - 1);
    (void)!::write(report, &failure, sizeof failure);
    ::_exit(127);
}

} // namespace

int RunProgram(const Launch& launch)
{
    const bool drop = launch.unprivileged && ::getuid() == 0;
    // The dropped user starts the program from a descriptor opened before
    // the drop: the folders on the way to it need not be open to them. Only
    // a program they may not run at all is copied first.
    std::optional<ProgramCopy> copy;
    if (drop && !RunnableByOthers(launch.program))
        copy.emplace(launch.program);
    const fs::path& program = copy ? copy->Path() : launch.program;

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        ::close(report[0]);
        const int image = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
        if (image < 0)
            FailStart(report[1], "open");
        const int outFlags = O_WRONLY | O_CREAT | (launch.appendOut ? O_APPEND : O_TRUNC);
        const int fds[] = {::open(launch.in.c_str(), O_RDONLY),
                           ::open(launch.out.c_str(), outFlags, 0644),
                           ::open(launch.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || ::dup2(fds[i], i) < 0)
                FailStart(report[1], "standard streams");
        if (launch.nonBlockingOut && ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK) != 0)
            FailStart(report[1], "O_NONBLOCK");
        if (launch.closedIn)
            ::close(0);
        if (launch.closedOut)
            ::close(1);
        if (::chdir(launch.folder.c_str()) != 0)
            FailStart(report[1], "chdir");
        if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            FailStart(report[1], "setuid");
        // The program's messages are German whatever the locale says.
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        ::setenv("LANGUAGE", "en", 1);
        std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
        for (const std::string& argument : launch.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::fexecve(image, argv.data(), environ);
        FailStart(report[1], "fexecve");
    }
    ::close(report[1]);
    StartFailure failure;
    ssize_t got;
    do
        got = ::read(report[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    int status = 0;
    const bool waited = ::waitpid(child, &status, 0) == child;
    if (got == static_cast<ssize_t>(sizeof failure))
        throw std::system_error(failure.error,
                                std::generic_category(),
                                std::string("cannot start ") + program.string() + (drop ? " as nobody" : "") +
                                    " (" + failure.step + ")");
    if (!waited || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace kerbo::testing
