/*
 * Decodes the UTF-8 character at the start of a text. The lead byte gives the length, and each
 * continuation byte adds six bits. Overlong forms, surrogates and code points past U+10FFFF are
 * rejected.
 */
#include "conversion/Utf8.h"

#include <array>

namespace kerbo {

Utf8Character DecodeUtf8(std::string_view text)
{
    constexpr Utf8Character kInvalid = {0, 0};
    if (text.empty())
        return kInvalid;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length)
        return kInvalid;
    // The lead keeps its low 7 - length bits: for lead 0xE2 (length 3), 0x7F >> 3 = 0x0F leaves 2.
    char32_t code = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return kInvalid;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // The smallest code point of each length: below it the form is overlong.
    constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < kSmallest[length] || surrogate || code > 0x10FFFF)
        return kInvalid;
    return {code, length};
}

} // namespace kerbo
