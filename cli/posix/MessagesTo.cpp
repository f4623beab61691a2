/*
 * Standard error counts as a terminal only when isatty reports one.
 */
#include "cli/ShownName.h"

#include <unistd.h>

namespace kerbo::cli {

MessagesTo MessagesOnStandardError()
{
    return ::isatty(STDERR_FILENO) == 1 ? MessagesTo::Terminal : MessagesTo::Stream;
}

} // namespace kerbo::cli
