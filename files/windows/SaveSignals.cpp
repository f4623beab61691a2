#include "files/SaveSignals.h"

#include "files/WindowsText.h"
#include "files/windows/HeldFiles.h"

#include <mutex>
#include <string>
#include <vector>
#include <windows.h>

namespace kerbo::detail {

namespace {

struct Registered {
    std::mutex mutex;
    std::vector<std::wstring> names; // an empty entry is a free slot
    bool installed = false;
};

Registered& Names()
{
    static Registered registered;
    return registered;
}

// Ctrl+C, Ctrl+Break or a closed console: the temporary files go, then the
// event takes its usual course (the next handler, at last ending the process).
BOOL WINAPI RemoveOnConsoleEvent(DWORD)
{
    Registered& r = Names();
    const std::lock_guard lock(r.mutex);
    for (std::wstring& name : r.names) {
        if (!name.empty())
            ::DeleteFileW(name.c_str());
        name.clear();
    }
    return FALSE;
}

} // namespace

void RemovedOnSignal::Set(const std::string& path)
{
    Clear();
    Registered& r = Names();
    const std::lock_guard lock(r.mutex);
    if (!r.installed)
        r.installed = ::SetConsoleCtrlHandler(RemoveOnConsoleEvent, TRUE) != 0;
    for (std::size_t i = 0; i < r.names.size(); ++i) {
        if (r.names[i].empty()) {
            r.names[i] = SystemName(path);
            slot_ = static_cast<int>(i);
            return;
        }
    }
    r.names.push_back(SystemName(path));
    slot_ = static_cast<int>(r.names.size() - 1);
}

void RemovedOnSignal::Clear()
{
    if (slot_ < 0)
        return;
    Registered& r = Names();
    const std::lock_guard lock(r.mutex);
    r.names[static_cast<std::size_t>(slot_)].clear();
    slot_ = -1;
}

void TemporaryName::Remove()
{
    if (path_.empty())
        return;
    const DWORD savedError = ::GetLastError();
    // A scanner that looks at the file for a moment is waited for, as a save
    // waits for it.
    const std::wstring name = SystemName(path_);
    RetriedWhileHeld(name, [&] { return ::DeleteFileW(name.c_str()) != 0; });
    Forget();
    ::SetLastError(savedError);
}

} // namespace kerbo::detail
