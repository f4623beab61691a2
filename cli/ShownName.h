#pragma once

#include <string>
#include <string_view>

namespace kerbo::cli {

// Where kerbo-rte's messages go: a terminal shows bytes that are no UTF-8
// as it likes (some take them for control codes); a file or a pipe keeps
// them for whoever reads it.
enum class MessagesTo { Terminal, Stream };

// Where standard error goes, asked of the system once.
MessagesTo MessagesOnStandardError();

// A file name as kerbo-rte's messages show it. An ordinary name, umlauts and
// spaces included, stays as it is. One with a control character (a line
// break would start a line that reads as a message of its own), and on a
// terminal one with bytes that are no UTF-8, is quoted as a shell reads it
// back, as GNU tools quote such names: 'c'$'\n''fake.gpx'.
std::string ShownName(std::string_view name, MessagesTo to);

// The same for kerbo-rte's standard error.
std::string ShownName(std::string_view name);

} // namespace kerbo::cli
