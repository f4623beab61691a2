#pragma once

// Runs the built kerbo-rte in a temporary folder of its own and gives back
// its exit status and the bytes of its two output streams.

#include "Bytes.h"
#include "RouteText.h"
#include "RunProgram.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kerbo::testing {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

inline const std::string kList = "Breite\tL\xE4nge\r\n48,1234567\t11,7654321\r\n52,5\t13,4\n";
inline const std::string kRoutes =
    kerbo::testing::RouteRow("11.76543", "48.12345") + kerbo::testing::RouteRow("13.4", "52.5");

// Messages are text in the system's own line ends: on Windows each line
// ends in CR LF, which this checks and turns into LF, so that one expected
// text serves every system.
inline std::string MessageLines(std::string text)
{
#ifdef _WIN32
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            ADD_FAILURE() << "a message line ends without CR LF:\n" << text;
        lines += text[i];
    }
    return lines;
#else
    return text;
#endif
}

class KerboRte : public ::testing::Test {
protected:
    void SetUp() override { dir_ = folder_.Path(); }

    // A name in the folder, given in UTF-8 as on the command line.
    std::filesystem::path Path(const std::string& name) const
    {
        return dir_ / std::u8string(name.begin(), name.end());
    }

    // How a run is set up beyond its arguments.
    struct Setup {
        std::string input{};                // standard input
        std::filesystem::path stdoutFile{}; // standard output goes here instead of being captured
        bool appendStdout = false;
        bool unprivileged = false;         // run as "nobody" when the tests run as root (POSIX)
        std::filesystem::path stdinFile{}; // standard input comes from here instead of `input`
        bool nonBlockingStdout = false;    // standard output handed over non-blocking (POSIX)
        bool closedStdin = false;          // started with standard input closed (POSIX)
        bool closedStdout = false;         // started with standard output closed (POSIX)
        bool console = false;              // shares the test's console (Windows)
    };

    // Runs kerbo-rte in the temporary folder with `input` on standard input.
    Outcome Run(const std::vector<std::string>& arguments, const std::string& input = "")
    {
        return Run(arguments, Setup{.input = input});
    }

    Outcome Run(const std::vector<std::string>& arguments, const Setup& setup)
    {
        const Launch launch{.program = KERBO_RTE,
                            .arguments = arguments,
                            .folder = dir_,
                            .in = setup.stdinFile.empty() ? Path(".stdin") : setup.stdinFile,
                            .out = setup.stdoutFile.empty() ? Path(".stdout") : setup.stdoutFile,
                            .err = Path(".stderr"),
                            .appendOut = setup.appendStdout,
                            .unprivileged = setup.unprivileged,
                            .nonBlockingOut = setup.nonBlockingStdout,
                            .closedIn = setup.closedStdin,
                            .closedOut = setup.closedStdout,
                            .console = setup.console};
        if (setup.stdinFile.empty())
            WriteBytes(launch.in, setup.input);
        Outcome outcome;
        outcome.status = RunProgram(launch);
        if (setup.stdoutFile.empty()) {
            outcome.out = ReadBytes(launch.out);
            std::filesystem::remove(launch.out);
        }
        outcome.err = MessageLines(ReadBytes(launch.err));
        if (setup.stdinFile.empty())
            std::filesystem::remove(launch.in);
        std::filesystem::remove(launch.err);
        return outcome;
    }

    // Files and folders in the test's folder: more than the test made is a
    // temporary file left behind.
    std::size_t EntriesInFolder() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_))
            ++count;
        return count;
    }

    TemporaryFolder folder_{"kerbo-rte-"};
    std::filesystem::path dir_;
};

} // namespace kerbo::testing
