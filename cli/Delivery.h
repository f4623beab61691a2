#pragma once

#include "conversion/ByteStreams.h"
#include "files/OutputFile.h"
#include "files/Spool.h"

#include <string>
#include <string_view>

namespace kerbo::cli {

// Where a conversion's bytes go: to the target as they come, or held until
// the whole file is known to be good, for a target that cannot take bytes
// back (standard output, a FIFO).
class Delivery : public ByteSink {
public:
    // `hold`: keep everything until Commit, beyond a mebibyte in
    // `stagingFolder`.
    Delivery(OutputFile& out, bool hold, const std::string& stagingFolder)
        : out_(&out),
          hold_(hold),
          held_(stagingFolder)
    {
    }

    void Write(std::string_view bytes) override
    {
        if (bytes.empty())
            return;
        if (hold_)
            held_.Append(bytes);
        else
            out_->Write(bytes);
    }

    // The file was good: everything goes to the target, which is put in place.
    void Commit();

private:
    OutputFile* out_;
    bool hold_ = false;
    Spool held_;
};

} // namespace kerbo::cli
