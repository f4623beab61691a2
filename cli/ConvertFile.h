#pragma once

#include "cli/Options.h"
#include "conversion/Error.h"
#include "files/FileIdentity.h"

#include <ostream>
#include <string>
#include <vector>

namespace kerbo::cli {

// Where the route text of `input` goes: ZIEL of -o, standard output ("-")
// for standard input, otherwise the route file name beside the list.
std::string TargetOf(const std::string& input, const Options& options);

// The files one run of kerbo-rte has written, so that a later DATEI never
// overwrites the route file of an earlier one.
class WrittenTargets {
public:
    void Add(const FileIdentity& file, const std::string& input) { written_.push_back({file, input}); }
    // The DATEI whose route file `file` is, or nullptr.
    const std::string* InputOf(const FileIdentity& file) const;

private:
    struct Written {
        FileIdentity file;
        std::string input;
    };
    std::vector<Written> written_;
};

// Converts one DATEI block by block, as the program's Open and Save do, and
// writes its route text as it goes. Returns false when --check found a bad
// value (the route text is written all the same); every other failure is an
// Error. Notes of --check go to `diagnostics`.
bool ConvertFile(const std::string& input, const Options& options, std::ostream& diagnostics,
                 WrittenTargets& written);

// The line kerbo-rte prints for a failure, without its "kerbo-rte: ";
// `input` is the DATEI whose conversion failed, empty for none.
std::string FailureMessage(std::exception_ptr failure, const std::string& input = {});

} // namespace kerbo::cli
