#pragma once

#include "cli/Spool.h"
#include "files/OutputFile.h"

#include <string_view>

namespace kerbo::cli {

// Where a conversion's bytes go. A target that takes bytes as they come
// (standard output, a FIFO) cannot take them back, so where the file may
// still turn out bad the bytes are held until the whole file is known to be
// good; a file is written as they come, since it is put in place only by
// Commit anyway.
class Delivery {
public:
    Delivery(OutputFile& out, bool mayFail) : out_(out), hold_(mayFail && out.WritesDirectly()) {}

    void Write(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        if (hold_)
            held_.Append(bytes);
        else
            out_.Write(bytes);
    }

    // The file was good: everything goes to the target, which is put in place.
    void Commit();

private:
    OutputFile& out_;
    bool hold_;
    Spool held_;
};

// Everything in `spool` to `delivery`.
void Pass(Spool& spool, Delivery& delivery);

} // namespace kerbo::cli
