#pragma once

#include "conversion/ByteStreams.h"
#include "gpx/GpxReader.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace kerbo::gpx {

// The points of a GPX file, parsed in a second thread one block ahead of
// their conversion: Expat's parse is most of the work, and on a second core
// it runs beside the checks, the route text and the writes. Two blocks of
// points are in use at any time, whatever the size of the file.
class GpxAhead {
public:
    explicit GpxAhead(ByteSource& source);
    GpxAhead(const GpxAhead&) = delete;
    GpxAhead& operator=(const GpxAhead&) = delete;
    // Stops the parsing thread where it is and waits for it.
    ~GpxAhead();

    // Visits `visit(const GpxPoint&)` for each point of the next block,
    // in order; false once the last block is visited. Throws what reading or
    // parsing the block threw (GpxSyntaxError, EReadError, ...), after
    // visiting the points before the fault, as GpxReader::HandOut does.
    template <typename Visit>
    bool Next(Visit&& visit)
    {
        const Taken taken = Take();
        mine_.ForEach(visit);
        mine_.Clear();
        if (taken.failure)
            std::rethrow_exception(taken.failure);
        return !taken.last;
    }

private:
    struct Taken {
        bool last;
        std::exception_ptr failure;
    };

    void Parse();
    // Hands the reader's points over; false when the conversion has stopped.
    bool Hand(bool last, std::exception_ptr failure);
    Taken Take();

    ByteSource& source_;
    GpxReader reader_;
    ParsedPoints mine_; // the block being converted

    std::mutex mutex_;
    std::condition_variable changed_;
    ParsedPoints handed_; // between the two threads, under the mutex
    bool full_ = false;
    bool last_ = false;
    std::exception_ptr failure_;
    bool stop_ = false;

    std::thread parsing_; // last: it starts once everything else is there
};

} // namespace kerbo::gpx
