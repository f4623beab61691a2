/*
 * Gives every caller the same table of system calls, built once.
 */
#include "files/OsCalls.h"

#include <cstdio>
#include <unistd.h>

namespace kerbo::os {

Calls& Current()
{
    static Calls calls{::read, ::write, ::fsync, ::rename};
    return calls;
}

} // namespace kerbo::os
