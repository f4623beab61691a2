/*
 * Appends one note to `to` as "name:line: text" ending in a line break.
 */
#include "conversion/Notes.h"

namespace kerbo {

void AppendNote(std::string& to, std::string_view name, std::uint64_t line, std::string_view text)
{
    to.append(name);
    to += ':';
    to += std::to_string(line);
    to += ": ";
    to.append(text);
    to += '\n';
}

} // namespace kerbo
