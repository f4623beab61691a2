#pragma once

#include <cstddef>
#include <string_view>

namespace kerbo {

// One character of UTF-8: its code point and its length in bytes.
struct Utf8Character {
    char32_t code;
    std::size_t length;
};

// The character at the start of `text`; length 0 where its bytes are no
// valid UTF-8: a byte that starts no character, a character cut short, an
// overlong form, a surrogate (U+D800 to U+DFFF) or a code point past
// U+10FFFF. Text is empty: length 0.
Utf8Character DecodeUtf8(std::string_view text);

} // namespace kerbo
