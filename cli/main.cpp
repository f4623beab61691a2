// kerbo-rte: converts waypoint lists into route files from the command line.

#include "cli/ConvertFile.h"
#include "cli/Options.h"
#include "cli/Startup.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

// Help and version go out like route text: a failed write is an error.
int Show(const char* text)
{
    try {
        kerbo::cli::ShowText(text);
        return 0;
    } catch (...) {
        std::cerr << "kerbo-rte: " << kerbo::cli::FailureMessage(std::current_exception()) << '\n';
        return 1;
    }
}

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
            std::cerr << "kerbo-rte: " << FailureMessage(std::current_exception(), file) << '\n';
            status = 1;
        }
    }
    return status;
}
