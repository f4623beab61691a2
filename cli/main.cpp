// kerbo-rte: converts waypoint lists into route files from the command line.

#include "cli/ConvertFile.h"
#include "cli/Options.h"
#include "files/OutputFile.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "files/WindowsText.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <windows.h>
#ifndef STDOUT_FILENO
#define STDOUT_FILENO 1
#endif
#else
#include <unistd.h>
#endif

namespace {

// Help and version go out like route text: a failed write is an error.
int Show(const char* text)
{
    try {
        kerbo::OutputFile out(STDOUT_FILENO, "Standardausgabe");
        out.Write(text);
        out.Commit();
        return 0;
    } catch (...) {
        std::cerr << "kerbo-rte: " << kerbo::cli::FailureMessage(std::current_exception()) << '\n';
        return 1;
    }
}

#ifdef _WIN32
// Route text is bytes: no CR LF doubling on standard input and output. The
// German messages are UTF-8, which the console then shows as such.
void PrepareStandardStreams()
{
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
}

// The arguments from the wide command line, as UTF-8: names with characters
// outside the ANSI code page arrive whole.
std::vector<std::string> Arguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(kerbo::ToUtf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}
#else
void PrepareStandardStreams() {}

std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    using namespace kerbo::cli;
    PrepareStandardStreams();
    Options options;
    try {
        options = ParseOptions(Arguments(argc, argv));
    } catch (const UsageError& error) {
        std::cerr << "kerbo-rte: " << error.what() << "\n„kerbo-rte --help“ zeigt die Hilfe.\n";
        return 2;
    }
    if (options.help)
        return Show(HelpText());
    if (options.version)
        return Show(VersionText());

    int status = 0;
    WrittenTargets written;
    for (const std::string& file : options.files) {
        try {
            if (!ConvertFile(file, options, std::cerr, written))
                status = 1;
        } catch (...) {
            // One DATEI failed, whatever the reason: say why and go on.
            std::cerr << "kerbo-rte: " << FailureMessage(std::current_exception()) << '\n';
            status = 1;
        }
    }
    return status;
}
