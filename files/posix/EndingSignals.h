#pragma once

#include <csignal>
#include <cstddef>

namespace kerbo::detail {

// Holds, for its life, every signal that would end the process and that a
// program can catch: those a user or another program sends (HUP, INT, QUIT,
// TERM, USR1, USR2, ALRM, VTALRM, PROF, XCPU, XFSZ, PIPE, IO, PWR, STKFLT
// and the real-time ones). For the whole process, not one thread: each such
// signal that is not ignored gets a handler that only notes it, and when the
// object goes the earlier handlers come back and every noted signal is
// raised again, so it takes its earlier course (the process ends, or the
// program's own handler runs) once the work is done. One at a time.
//
// SIGKILL and SIGSTOP cannot be caught; a process killed meanwhile stops
// where it is. Nor are the faults of the program itself held (SEGV, BUS,
// ILL, FPE, TRAP, SYS, ABRT): a handler that returns from one would run the
// faulting instruction again.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
    ~EndingSignalsHeld();

private:
    static constexpr std::size_t kMost = 65; // signal numbers 1..64 on Linux
    struct sigaction previous_[kMost] {};
    bool held_[kMost]{};
};

} // namespace kerbo::detail
