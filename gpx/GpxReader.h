#pragma once

#include "conversion/ByteStreams.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kerbo::gpx {

// The three kinds of point a GPX file holds: route points (rtept of an rte),
// waypoints (wpt) and track points (trkpt of a trkseg of a trk).
enum class PointKind { Route, Waypoint, Track };

struct GpxPoint {
    PointKind kind;
    std::uint64_t line; // of the point's start tag
    bool hasLat;
    bool hasLon;
    std::string_view lat; // the attribute values, XML whitespace around them removed
    std::string_view lon;
};

// The file is no GPX the reader accepts: not well-formed, another root
// element, a DTD that declares entities or attribute defaults or names an
// external one, a token or a nesting beyond the reader's bounds. The reason
// is German.
class GpxSyntaxError : public std::runtime_error {
public:
    GpxSyntaxError(std::uint64_t line, const std::string& reason) : std::runtime_error(reason), line_(line) {}
    std::uint64_t Line() const { return line_; }

private:
    std::uint64_t line_;
};

namespace detail {

// A point as the parser's callbacks keep it, its values in one string for
// the whole block.
struct StoredPoint {
    PointKind kind;
    std::uint64_t line;
    bool hasLat, hasLon;
    std::size_t latAt, latSize, lonAt, lonSize;
};

} // namespace detail

// The points that parsing has found, with their values: what a block hands
// out. Apart from the reader, so that a caller can convert them in another
// thread while the reader parses on.
struct ParsedPoints {
    std::vector<detail::StoredPoint> stored;
    std::string values;

    template <typename Visit>
    void ForEach(Visit& visit) const
    {
        const std::string_view all(values);
        for (const detail::StoredPoint& p : stored)
            visit(GpxPoint{p.kind,
                           p.line,
                           p.hasLat,
                           p.hasLon,
                           all.substr(p.latAt, p.latSize),
                           all.substr(p.lonAt, p.lonSize)});
    }

    void Clear()
    {
        stored.clear();
        values.clear();
    }
};

// Reads a GPX file that arrives block by block (Expat, with namespaces) and
// hands out its points as they come, each block's once the block is parsed.
// Memory stays that of one block, whatever the size of the file. Elements of
// other namespaces (device makers' extensions) and everything inside them are
// passed over. Nothing outside the bytes fed is ever read: a DTD that
// declares an entity or names an external one is refused before anything of
// it is used.
class GpxReader {
public:
    GpxReader();
    GpxReader(const GpxReader&) = delete;
    GpxReader& operator=(const GpxReader&) = delete;
    ~GpxReader();

    // Parses `block` and visits `visit(const GpxPoint&)` for each point it
    // completed, in order. Throws GpxSyntaxError, after visiting the points
    // before the fault.
    template <typename Visit>
    void Feed(std::string_view block, Visit&& visit)
    {
        Parse(block, false);
        Hand(visit);
    }

    // The way without a copy: room for up to `size` bytes (at most
    // kMostRoom) of the file, to be read straight into; FeedRoom then parses
    // the `got` of them that arrived, as Feed does.
    static constexpr std::size_t kMostRoom = std::size_t{1} << 30;
    char* Room(std::size_t size);
    template <typename Visit>
    void FeedRoom(std::size_t got, Visit&& visit)
    {
        ParseRoom(got);
        Hand(visit);
    }

    // The file is complete.
    template <typename Visit>
    void End(Visit&& visit)
    {
        Finish();
        Hand(visit);
    }

    // For a caller that converts the points elsewhere: ParseRoom and Finish
    // parse without handing anything out; the points found since are in
    // Parsed(), which the caller may swap for an empty one; ThrowFailure
    // throws GpxSyntaxError when the parse has found a fault.
    void ParseRoom(std::size_t got);
    void Finish() { Parse({}, true); }
    ParsedPoints& Parsed() { return parsed_; }
    void ThrowFailure();

    // Reads the next block of `source` straight into the parser's buffer
    // and parses it, or, at the source's end, finishes the parse; false
    // then. Hands nothing out: the points are in Parsed(), or HandOut
    // visits them. Where a token (a comment, a tag, a processing
    // instruction) is still unfinished, the next block is at least as large
    // as what there is of it, so time stays linear in its size; a token
    // longer than kMostToken is refused.
    bool ParseNext(ByteSource& source);

    // Far beyond what any device or program writes: a GPX's tokens are
    // short, its elements nested a few levels deep. They bound the memory
    // of the parse.
    static constexpr std::size_t kMostToken = std::size_t{16} << 20;
    static constexpr std::size_t kMostDepth = 10000;

    // Visits the points found since the last hand-out, then throws
    // GpxSyntaxError when the parse has found a fault.
    template <typename Visit>
    void HandOut(Visit&& visit)
    {
        Hand(visit);
    }

    struct State;

private:
    void Parse(std::string_view block, bool final);
    // The bytes given to the parser that it has not parsed yet: the start of
    // an unfinished token.
    std::size_t Unfinished() const;
    void RefuseLongToken();
    void ParseHead(bool final);

    template <typename Visit>
    void Hand(Visit& visit)
    {
        parsed_.ForEach(visit);
        parsed_.Clear();
        ThrowFailure();
    }

    std::unique_ptr<State> state_; // the parser and where it is in the document
    ParsedPoints parsed_;          // of the block being parsed
};

} // namespace kerbo::gpx
