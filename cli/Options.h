#pragma once

#include "conversion/InputKind.h"
#include "gpx/GpxReader.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kerbo::cli {

struct Options {
    std::optional<std::string> output;    // -o, --output
    bool force = false;                   // -f, --force
    bool check = false;                   // --check
    bool toGpx = false;                   // --to=gpx (--to=rte: route text, the default)
    std::optional<InputKind> from;        // --from=list|gpx|rte; without it the content decides
    std::optional<gpx::PointKind> points; // --points=routes|waypoints|tracks
    bool help = false;                    // -h, --help
    bool version = false;                 // -V, --version
    std::vector<std::string> files;
};

// A wrong command line; the message is German, without the program's name.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options and files in any order, GNU style (getopt_long): "-fo ZIEL",
// "-oZIEL", "--output=ZIEL", "--output ZIEL", long options shortened as long
// as they stay unambiguous ("--fo"); "--" ends the options, "-" is a file.
// An empty ZIEL is refused. The values of --to, --from and --points may be
// shortened as long as they stay unambiguous, as the options may. Throws UsageError with our own German
// message, never getopt's.
Options ParseOptions(const std::vector<std::string>& arguments);

// --help, ending with where to report faults; --version, with the copyright
// and licence lines.
const char* HelpText();
const char* VersionText();

} // namespace kerbo::cli
