#include "cli/ShownName.h"

#include <windows.h>

namespace kerbo::cli {

// A console is the terminal: messages go to it as characters.
MessagesTo MessagesOnStandardError()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) ? MessagesTo::Terminal
                                                                     : MessagesTo::Stream;
}

} // namespace kerbo::cli
