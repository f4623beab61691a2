#pragma once

#include "cli/Options.h"
#include "conversion/Error.h"

#include <ostream>
#include <string>

namespace kerbo::cli {

// A failure of one DATEI that only the command-line converter knows.
class EConvertError : public Error {
public:
    explicit EConvertError(const std::string& message) : Error("EConvertError", message) {}
};

// Where the route text of `input` goes: ZIEL of -o, standard output ("-")
// for standard input, otherwise the route file name beside the list.
std::string TargetOf(const std::string& input, const Options& options);

// Loads, converts and saves one DATEI as the program's Open and Save do.
// Returns false when --check found something (the route text is written all
// the same); every other failure is an Error.
bool ConvertFile(const std::string& input, const Options& options, std::ostream& diagnostics);

} // namespace kerbo::cli
