/*
 * Lets a stretch of work finish before a catchable ending signal takes effect: the constructor
 * gives each such signal that is not ignored a handler that only marks it in `noted`, and the
 * destructor puts back the earlier handlers and raises each marked signal again.
 */
#include "files/posix/EndingSignals.h"

#include <cerrno>
#include <unistd.h>

namespace kerbo::detail {

namespace {

constexpr int kSent[] = {SIGHUP,
                         SIGINT,
                         SIGQUIT,
                         SIGUSR1,
                         SIGUSR2,
                         SIGPIPE,
                         SIGALRM,
                         SIGTERM,
                         SIGSTKFLT,
                         SIGVTALRM,
                         SIGPROF,
                         SIGXCPU,
                         SIGXFSZ,
                         SIGIO,
                         SIGPWR};

// One flag per signal number 1..64, set from the handler; volatile sig_atomic_t keeps that write
// well defined.
volatile std::sig_atomic_t noted[65];

void Note(int signal)
{
    if (signal > 0 && signal < 65)
        noted[signal] = 1;
}

template <typename Each>
void ForEachEndingSignal(Each each)
{
    for (const int signal : kSent)
        each(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        each(signal);
}

} // namespace

EndingSignalsHeld::EndingSignalsHeld()
{
    struct sigaction mine {};
    mine.sa_handler = Note;
    mine.sa_flags = SA_RESTART;
    sigemptyset(&mine.sa_mask);
    // Every held signal is blocked while the handler runs, so one note is never cut into by
    // another.
    ForEachEndingSignal([&](int signal) { sigaddset(&mine.sa_mask, signal); });
    ForEachEndingSignal([&](int signal) {
        const auto at = static_cast<std::size_t>(signal);
        if (at >= kMost || ::sigaction(signal, nullptr, &previous_[at]) != 0)
            return;
        if (!(previous_[at].sa_flags & SA_SIGINFO) && previous_[at].sa_handler == SIG_IGN)
            return; // ignored: it ends nothing
        noted[at] = 0;
        // Only a handler that was actually installed is put back later.
        held_[at] = ::sigaction(signal, &mine, nullptr) == 0;
    });
}

EndingSignalsHeld::~EndingSignalsHeld()
{
    const int savedErrno = errno;
    ForEachEndingSignal([&](int signal) {
        const auto at = static_cast<std::size_t>(signal);
        if (at < kMost && held_[at])
            ::sigaction(signal, &previous_[at], nullptr);
    });
    // Raised only once every handler is back, so each signal takes its earlier course.
    ForEachEndingSignal([&](int signal) {
        const auto at = static_cast<std::size_t>(signal);
        if (at < kMost && held_[at] && noted[at]) {
            noted[at] = 0;
            ::raise(signal);
        }
    });
    errno = savedErrno;
}

} // namespace kerbo::detail
