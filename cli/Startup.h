#pragma once

// What kerbo-rte needs from its system before and beside the conversion:
// the command line, the standard streams, and text for the user.

#include <string>
#include <string_view>
#include <vector>

namespace kerbo::cli {

// Route text passes standard input and output as bytes; messages on
// standard error reach the user readable, and a console is left as found.
void PrepareStandardStreams();

// The arguments after the program's name, as UTF-8.
std::vector<std::string> Arguments(int argc, char** argv);

// Help and version on standard output, as the system writes text: in its
// own line ends, to a console in its own characters, and to a pipe or a
// file as messages go there. Fails with a FileError, as route text would.
void ShowText(std::string_view text);

} // namespace kerbo::cli
