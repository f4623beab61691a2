/*
 * Keeps a fixed table of up to 16 folder-and-name pairs. A handler for SIGINT, SIGTERM and SIGHUP
 * unlinks every pair in it, then passes the signal on to the disposition that was there before.
 * RemovedOnSignal::Set takes a free slot and installs the handlers when the first slot is taken.
 * Clear frees the slot with the signals blocked, and restores the previous handlers when the last
 * slot goes. SignalsHeld blocks the three signals in the calling thread for as long as it lives.
 */
#include "files/SaveSignals.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kerbo::detail {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 16;

// What the handler reads: fixed buffers, no allocation, nothing but unlinkat
// of a name in a folder that is held open.
int folders[kSlots];
char names[kSlots][PATH_MAX];
// A slot's flag is set only after its folder and name are written, so the handler never reads a
// slot that is half filled.
std::atomic<bool> used[kSlots];
// The count of slots taken; the handlers stay installed while it is above zero.
int registered = 0;
struct sigaction previous[std::size(kSignals)];
bool installed[std::size(kSignals)];

int IndexOf(int signal)
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (kSignals[i] == signal)
            return static_cast<int>(i);
    return -1;
}

void RemoveAndGoOn(int signal, siginfo_t* info, void* context)
{
    // errno is saved first because unlinkat and the chained handler may change it under the code
    // the signal interrupted.
    const int savedErrno = errno;
    for (int i = 0; i < kSlots; ++i)
        if (used[i].load())
            ::unlinkat(folders[i], names[i], 0);
    const int index = IndexOf(signal);
    if (index < 0)
        return;
    const struct sigaction& before = previous[index];
    // A previous SA_SIGINFO handler is called with the same three arguments.
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(signal, info, context);
    } else if (before.sa_handler == SIG_DFL) {
        // Ends the process as it would have ended without us, once this
        // handler returns and the signal is no longer blocked.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    } else if (before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
    }
    errno = savedErrno;
}

void Install()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction mine {};
        mine.sa_sigaction = RemoveAndGoOn;
        // The mask blocks all three signals while the handler runs, so a second one cannot break
        // into the unlinking or the chaining.
        mine.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&mine.sa_mask);
        for (const int other : kSignals)
            sigaddset(&mine.sa_mask, other);
        installed[i] = false;
        // The current disposition is read first; where that read fails, the signal is left as it
        // is.
        if (::sigaction(kSignals[i], nullptr, &previous[i]) != 0)
            continue;
        if (!(previous[i].sa_flags & SA_SIGINFO) && previous[i].sa_handler == SIG_IGN)
            continue; // ignored (nohup): the save goes on
        installed[i] = ::sigaction(kSignals[i], &mine, nullptr) == 0;
    }
}

void Restore()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (installed[i])
            ::sigaction(kSignals[i], &previous[i], nullptr);
}

} // namespace

// The old mask is kept in previous_, and the destructor restores it, so signals that arrived
// meanwhile are delivered then.
SignalsHeld::SignalsHeld()
{
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kSignals)
        sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld()
{
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void RemovedOnSignal::Set(const std::string& path)
{
    Set(AT_FDCWD, path);
}

void RemovedOnSignal::Set(int folder, const std::string& name)
{
    // Clearing first means one object holds at most one slot.
    Clear();
    // A name too long for the buffer, or a full table, leaves the object without a slot, and
    // nothing is removed for it on a signal.
    if (name.size() >= PATH_MAX)
        return;
    for (int i = 0; i < kSlots; ++i) {
        if (used[i].load())
            continue;
        folders[i] = folder;
        std::memcpy(names[i], name.c_str(), name.size() + 1);
        if (registered++ == 0)
            Install();
        used[i].store(true);
        slot_ = i;
        return;
    }
}

void RemovedOnSignal::Clear()
{
    if (slot_ < 0)
        return;
    // The signals stay blocked while the slot is freed and the handlers are restored.
    SignalsHeld held;
    used[slot_].store(false);
    slot_ = -1;
    if (--registered == 0)
        Restore();
}

void TemporaryName::Remove()
{
    if (path_.empty())
        return;
    // errno is kept, so a caller that removes the file after a failure still reports the first
    // error.
    const int savedErrno = errno;
    ::unlinkat(folder_, path_.c_str(), 0);
    Forget();
    errno = savedErrno;
}

} // namespace kerbo::detail
