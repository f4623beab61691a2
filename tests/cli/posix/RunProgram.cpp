#include "RunProgram.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kerbo::testing {

int RunProgram(const Launch& launch)
{
    const pid_t child = ::fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        const int outFlags = O_WRONLY | O_CREAT | (launch.appendOut ? O_APPEND : O_TRUNC);
        const int fds[] = {::open(launch.in.c_str(), O_RDONLY),
                           ::open(launch.out.c_str(), outFlags, 0644),
                           ::open(launch.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || ::dup2(fds[i], i) < 0)
                ::_exit(127);
        if (::chdir(launch.folder.c_str()) != 0)
            ::_exit(127);
        if (launch.unprivileged && ::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(127);
        // The program's messages are German whatever the locale says.
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        ::setenv("LANGUAGE", "en", 1);
        std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
        for (const std::string& argument : launch.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(launch.program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace kerbo::testing
