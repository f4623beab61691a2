/*
 * Converts a whole GPX file, from memory or from a ByteSource, to route text by running FromGpx
 * with a sink that collects the text and a notes object that keeps the faults for the error
 * message. MemorySource cuts an in-memory file into blocks as a file reader would, TextSink
 * gathers the writes in one string, and ShownFaults counts each note while keeping only the first
 * kShownFaults of them worded.
 */
#include "gpx/GpxRouteText.h"

#include "conversion/Error.h"
#include "gpx/GpxConversion.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kerbo::gpx {
namespace {

// The whole file in memory, handed out as a file's blocks are.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : rest_(bytes) {}

    std::size_t Read(char* to, std::size_t size) override
    {
        // A read gives at most kBlockSize bytes, so 300 KiB arrive as 128, 128 and 44 KiB; once
        // rest_ is empty, reads return 0.
        size = std::min({size, rest_.size(), kBlockSize});
        std::memcpy(to, rest_.data(), size);
        rest_.remove_prefix(size);
        return size;
    }
    std::size_t BlockSize() const override { return kBlockSize; }
    bool IsRegular() const override { return true; }

private:
    static constexpr std::size_t kBlockSize = std::size_t{128} << 10;
    std::string_view rest_;
};

class TextSink : public ByteSink {
public:
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// The first faults as a message shows them, and how many there are.
class ShownFaults : public Notes {
public:
    void Add(std::uint64_t line, std::string_view text) override
    {
        // count_ counts each fault, also those past the shown ones, so Message can tell how many
        // more there are.
        if (count_++ < kShownFaults)
            shown_.push_back("Zeile " + std::to_string(line) + ": " + std::string(text));
    }

    std::string Message(std::string_view name) const
    {
        std::string message(name);
        message += ": ";
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            if (i > 0)
                message += '\n';
            message += shown_[i];
        }
        // With 7 faults, 5 are shown and more is 2, giving "und 2 weitere Fehler"; with 6 faults,
        // the singular line.
        const std::uint64_t more = count_ - shown_.size();
        if (more == 1)
            message += "\nund 1 weiterer Fehler";
        else if (more > 1)
            message += "\nund " + std::to_string(more) + " weitere Fehler";
        return message;
    }

private:
    std::vector<std::string> shown_;
    std::uint64_t count_ = 0;
};

} // namespace

std::string GpxRouteText(ByteSource& source, std::string_view name)
{
    TextSink out;
    ShownFaults faults;
    const GpxOptions options;
    Conversion conversion{source, out, faults, options};
    const Converted converted = FromGpx(conversion);
    // Any fault refuses the whole file, even when points were converted, so text is returned only
    // for a file with points and without faults.
    if (converted.faults > 0)
        throw EConvertError(faults.Message(name));
    if (converted.points == 0)
        throw EConvertError(std::string(name) + ": keine Wegpunkte gefunden");
    return std::move(out.text);
}

std::string GpxRouteText(std::string_view bytes, std::string_view name)
{
    MemorySource source(bytes);
    return GpxRouteText(source, name);
}

} // namespace kerbo::gpx
