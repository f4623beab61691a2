#pragma once

#include "files/Descriptor.h"

#include <cstdint>
#include <string>

namespace kerbo::detail {

// A save that writes over the old file itself: the text waits in a staging
// file until it is complete, so a failed save, or one interrupted while the
// text is gathered, never changes a byte of the old file, and memory stays
// small whatever the size. The staging file is unnamed, beside the target
// where its folder allows (the same disk), else in TMPDIR or /tmp.
//
// While the text is copied over the old file, every signal that would end
// the process and can be caught waits until the new text is whole
// (EndingSignalsHeld). SIGKILL cannot wait: killed then, or at a power
// failure, the file can hold the start of the new text and the rest of the
// old one (or the old text and the reserved room after it). Only a replace
// by rename is safe from that; a write in place is what is left where no
// rename may be made.
class InPlaceWrite {
public:
    // Fails with EFCreateError naming the staging folder where none of them
    // takes a file. Not `besideTarget`: the target's folder would keep the
    // name of a staging file that is not unnamed (an append-only folder).
    InPlaceWrite(int targetFolder, bool besideTarget);
    InPlaceWrite(const InPlaceWrite&) = delete;
    InPlaceWrite& operator=(const InPlaceWrite&) = delete;

    // Where the text is written meanwhile.
    int Staging() const { return staging_.Get(); }
    // The name that stands for the staging file in messages: empty beside
    // the target (the target's own name serves), else its folder.
    const std::string& StagingFolder() const { return stagingFolder_; }

    // Writes the `size` staged bytes over `target`: the size is reserved
    // first, so a full disk fails before a byte changes; then the bytes, the
    // cut to length and the flush, with every catchable ending signal
    // waiting until the new text is whole. Returns 0 or the error number.
    int CopyOver(int target, std::uint64_t size) const;

private:
    Descriptor staging_;
    std::string stagingFolder_;
};

} // namespace kerbo::detail
