#pragma once

#include "cli/Spool.h"
#include "files/OutputFile.h"

#include <string_view>

namespace kerbo::cli {

// Where a conversion's bytes go: to the target as they come, or held until
// the whole file is known to be good, for a target that cannot take bytes
// back (standard output, a FIFO) when the input cannot be read twice.
class Delivery {
public:
    // `hold`: keep everything until Commit.
    Delivery(OutputFile& out, bool hold) : out_(&out), hold_(hold) {}

    // Takes bytes and forgets them: a reading that only checks.
    Delivery() = default;

    void Write(std::string_view bytes)
    {
        if (bytes.empty() || out_ == nullptr)
            return;
        if (hold_)
            held_.Append(bytes);
        else
            out_->Write(bytes);
    }

    // Whether the bytes are forgotten anyway.
    bool Discards() const { return out_ == nullptr; }

    // The file was good: everything goes to the target, which is put in place.
    void Commit();

private:
    OutputFile* out_ = nullptr;
    bool hold_ = false;
    Spool held_;
};

// Everything in `spool` to `delivery`.
void Pass(Spool& spool, Delivery& delivery);

} // namespace kerbo::cli
