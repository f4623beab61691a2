#include "conversion/LineBreaks.h"

#include "conversion/ByteSearch.h"

#include <cstdint>

namespace kerbo {

namespace {

// The first CR, LF or NUL at or after `at`, or `end`. Lists are mostly long
// runs of ordinary bytes, so eight bytes are tested at a time.
const char* FindSpecial(const char* at, const char* end)
{
    while (end - at >= 8) {
        const std::uint64_t word = bytes::Load(at);
        if (const std::uint64_t mask =
                bytes::ZeroBytes(word) | bytes::Equal(word, '\r') | bytes::Equal(word, '\n'))
            return at + bytes::FirstMarked(mask);
        at += 8;
    }
    for (; at != end; ++at) {
        if (*at == '\r' || *at == '\n' || *at == '\0')
            return at;
    }
    return end;
}

} // namespace

bool IsNormalised(std::string_view text)
{
    const char* const end = text.data() + text.size();
    for (const char* at = FindSpecial(text.data(), end); at != end; at = FindSpecial(at + 2, end)) {
        if (at[0] != '\r' || at + 1 == end || at[1] != '\n')
            return false;
    }
    return true;
}

std::string NormaliseLineBreaks(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();

    std::string result;
    const char* copied = begin; // everything before this is in `result`
    for (const char* at = FindSpecial(begin, end); at != end; at = FindSpecial(at, end)) {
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
