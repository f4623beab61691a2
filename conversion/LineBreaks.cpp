#include "conversion/LineBreaks.h"

#include "conversion/BreakSearch.h"

#include <cstring>

namespace kerbo {

namespace {

// The first `byte` at or after `at`, or `end`.
const char* Next(const char* at, const char* end, char byte)
{
    const void* found = std::memchr(at, byte, static_cast<std::size_t>(end - at));
    return found == nullptr ? end : static_cast<const char*>(found);
}

} // namespace

// memchr for each of the three bytes: a tenth faster than the search of eight
// bytes at a time over a list that has CR LF throughout (bench_byte_search).
bool IsNormalised(std::string_view text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    // From one LF to the next: no CR but the one just before the LF. Led by
    // the LFs, a list with bare LF breaks fails on its first line.
    for (;;) {
        const char* const lf = Next(at, end, '\n');
        if (lf != end && (lf == at || lf[-1] != '\r'))
            return false;
        const char* const lineEnd = lf == end ? end : lf - 1;
        if (Next(at, lineEnd, '\r') != lineEnd)
            return false;
        if (lf == end)
            return Next(text.data(), end, '\0') == end;
        at = lf + 1;
    }
}

std::string NormaliseLineBreaks(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();

    std::string result;
    const char* copied = begin; // everything before this is in `result`
    for (const char* at = FindBreakOrNul(begin, end); at != end; at = FindBreakOrNul(at, end)) {
        if (at[0] == '\r' && at + 1 != end && at[1] == '\n') {
            at += 2;
            continue;
        }
        if (copied == begin)
            result.reserve(text.size() + text.size() / 8 + 2);
        result.append(copied, at);
        if (*at == '\0')
            return result;
        result.append(kLineBreak);
        copied = ++at;
    }
    if (copied == begin)
        return std::string(text);
    result.append(copied, end);
    return result;
}

} // namespace kerbo
