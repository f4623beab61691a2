#pragma once

#include "files/Descriptor.h"
#include "files/SaveSignals.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <windows.h>

namespace kerbo::detail {

// A save that writes over the old file itself, where a replace would split
// it from its other names or the folder takes no new file. The text waits
// in a file of the user's temporary folder (in memory where none can be
// made) until it is complete, so its size is known before the target
// changes and a failed save never changes a byte of the old file.
class InPlaceWrite {
public:
    InPlaceWrite();
    InPlaceWrite(const InPlaceWrite&) = delete;
    InPlaceWrite& operator=(const InPlaceWrite&) = delete;
    ~InPlaceWrite();

    // Adds `bytes` to the staged text; false with the error in GetLastError.
    bool Write(std::string_view bytes);

    // Writes the staged text over `target`: room first, so that a full disk
    // leaves the old text whole; then the text from the start, the end cut
    // behind it, and the whole flushed. Returns 0 or the error.
    DWORD CopyOver(HANDLE target);

private:
    Handle staging_;     // invalid where the text is kept in memory
    TemporaryName name_; // where the staging file does not go with its handle
    std::string staged_; // the text, where it is kept in memory
    std::uint64_t size_ = 0;
};

} // namespace kerbo::detail
