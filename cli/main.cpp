// kerbo-rte: converts waypoint lists into route files from the command line.

#include "cli/ConvertFile.h"
#include "cli/Options.h"
#include "conversion/Error.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace kerbo::cli;
    Options options;
    try {
        options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "kerbo-rte: " << error.what() << "\n„kerbo-rte --help“ zeigt die Hilfe.\n";
        return 2;
    }
    if (options.help) {
        std::cout << HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << VersionText();
        return 0;
    }

    int status = 0;
    for (const std::string& file : options.files) {
        try {
            if (!ConvertFile(file, options, std::cerr))
                status = 1;
        } catch (...) {
            // One DATEI failed, whatever the reason: say why and go on.
            std::cerr << "kerbo-rte: " << kerbo::Describe(std::current_exception()).message << '\n';
            status = 1;
        }
    }
    return status;
}
