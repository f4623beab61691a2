/*
 * Passes blocks of parsed points from a parsing thread to the converting thread through one slot,
 * handed_, guarded by mutex_ and changed_. Hand waits until the slot is empty and Take until it is
 * full, and each swaps its own block with it. The destructor sets stop_, so a parser waiting on a
 * full slot gives up.
 */
#include "gpx/GpxAhead.h"

#include <utility>

namespace kerbo::gpx {

GpxAhead::GpxAhead(ByteSource& source) : source_(source), parsing_(&GpxAhead::Parse, this) {}

GpxAhead::~GpxAhead()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    parsing_.join();
}

void GpxAhead::Parse()
{
    try {
        for (;;) {
            const bool more = reader_.ParseNext(source_);
            reader_.ThrowFailure();
            // Ends once the last block is handed over, or once the conversion has stopped.
            if (!Hand(!more, nullptr) || !more)
                return;
        }
    } catch (...) {
        // The points before the fault go first, as they would without a
        // second thread.
        Hand(true, std::current_exception());
    }
}

bool GpxAhead::Hand(bool last, std::exception_ptr failure)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The parser waits while the previous block is untaken, so it runs at most one block
        // ahead.
        changed_.wait(lock, [&] { return !full_ || stop_; });
        if (stop_)
            return false;
        // The converted block, emptied, comes back to be filled again.
        std::swap(handed_, reader_.Parsed());
        full_ = true;
        last_ = last;
        failure_ = std::move(failure);
    }
    changed_.notify_all();
    return true;
}

GpxAhead::Taken GpxAhead::Take()
{
    Taken taken;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Blocks until the parser has handed over a block.
        changed_.wait(lock, [&] { return full_; });
        std::swap(mine_, handed_);
        full_ = false;
        taken = {last_, std::move(failure_)};
        failure_ = nullptr;
    }
    changed_.notify_all();
    return taken;
}

} // namespace kerbo::gpx
