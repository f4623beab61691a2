#pragma once

// Runs a program to its end with its standard streams on files, the way a
// shell would start it, so that tests see exactly the bytes it wrote.

#include <filesystem>
#include <string>
#include <vector>

namespace kerbo::testing {

struct Launch {
    std::filesystem::path program;
    std::vector<std::string> arguments; // UTF-8
    std::filesystem::path folder;       // the program's working folder
    std::filesystem::path in, out, err; // its standard streams; no `out` or `err`: the console (Windows)
    bool appendOut = false;             // add to `out` instead of emptying it first
    // POSIX: as "nobody" when the tests run as root, wherever the program
    // was built (also in a folder nobody may not enter).
    bool unprivileged = false;
    bool nonBlockingOut = false; // POSIX: standard output in non-blocking mode
    bool closedIn = false;       // POSIX: started with standard input closed
    bool closedOut = false;      // POSIX: started with standard output closed
    // Windows: the program shares the test's console. Without it, it has
    // none, whatever console the tests run in.
    bool console = false;
};

// The program's exit status, or -1 when it did not end by itself. Throws
// std::system_error when it cannot be started.
int RunProgram(const Launch& launch);

} // namespace kerbo::testing
