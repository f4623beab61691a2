/*
 * Sets up standard streams by running HoldClosedStandardStreams, takes the arguments as given, and
 * writes help text to standard output through an OutputFile.
 */
#include "cli/Startup.h"

#include "cli/ConvertFile.h"
#include "files/OutputFile.h"
#include "files/StandardStreams.h"

namespace kerbo::cli {

void PrepareStandardStreams()
{
    HoldClosedStandardStreams();
}

std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

void ShowText(std::string_view text)
{
    // A closed standard output fails before any write is tried.
    if (StandardStreamClosed(kStandardOutputFd))
        throw EConvertError("Standardausgabe ist geschlossen");
    OutputFile out(kStandardOutputFd, "Standardausgabe");
    out.Write(text);
    out.Commit();
}

} // namespace kerbo::cli
