#include "cli/Startup.h"

#include "files/OutputFile.h"
#include "files/StandardStreams.h"

namespace kerbo::cli {

void PrepareStandardStreams() {}

std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

void ShowText(std::string_view text)
{
    OutputFile out(kStandardOutputFd, "Standardausgabe");
    out.Write(text);
    out.Commit();
}

} // namespace kerbo::cli
