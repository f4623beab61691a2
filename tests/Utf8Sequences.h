#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kerbo {

// Sequences of UTF-8 and what becomes of each: the character DecodeUtf8
// reads (length 0 for none), the bytes the text areas store for it
// (Utf8ToCp1252: "?" for each byte of an invalid sequence) and the route
// name GPX gets for a file of that name (none where it is no valid UTF-8).
struct Utf8Sequence {
    std::string_view bytes;
    char32_t code;
    std::size_t length;
    std::string_view stored;
    std::string_view routeName;
};

inline constexpr Utf8Sequence kUtf8Sequences[] = {
    {"A", U'A', 1, "A", "A"},
    {"\xC3\xA4", 0xE4, 2, "\xE4", "\xC3\xA4"},
    {"\xDF\xBF", 0x7FF, 2, "?", "\xDF\xBF"},
    {"\xE2\x82\xAC", 0x20AC, 3, "\x80", "\xE2\x82\xAC"},
    {"\xEF\xBF\xBD", 0xFFFD, 3, "?", "\xEF\xBF\xBD"},
    {"\xF0\x9F\x97\xBA", 0x1F5FA, 4, "?", "\xF0\x9F\x97\xBA"},
    {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, "?", "\xF4\x8F\xBF\xBF"},
    // Overlong forms of "/".
    {"\xC0\xAF", 0, 0, "??", ""},
    {"\xE0\x80\xAF", 0, 0, "???", ""},
    {"\xF0\x80\x80\xAF", 0, 0, "????", ""},
    // The first and the last surrogate.
    {"\xED\xA0\x80", 0, 0, "???", ""},
    {"\xED\xBF\xBF", 0, 0, "???", ""},
    // Past U+10FFFF, and a lead byte of such code points only.
    {"\xF4\x90\x80\x80", 0, 0, "????", ""},
    {"\xF5\x80\x80\x80", 0, 0, "????", ""},
    // Cut short: at the end, and by a character of its own.
    {"\xE2\x82", 0, 0, "??", ""},
    {"\xF0\x9F\x97", 0, 0, "???", ""},
    {"\xE2\x82\x41", 0, 0, "??A", ""}, // 0x41: "A"
    {"\x80", 0, 0, "?", ""},
};

// `bytes` between an "a" and a "b": a sequence inside a text.
inline std::string AmidText(std::string_view bytes)
{
    std::string text = "a";
    text.append(bytes);
    text += 'b';
    return text;
}

} // namespace kerbo
