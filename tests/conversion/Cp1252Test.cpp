#include "conversion/Cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kerbo {
namespace {

TEST(Cp1252, EveryByteHasACharacterAndComesBack)
{
    std::string bytes;
    for (int byte = 1; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(bytes)), bytes);
    // The euro sign, an undefined byte shown as its control character, the
    // last of the high range, a letter of Latin-1, a no-break space.
    EXPECT_EQ(Cp1252ToUtf8("\x80\x81\x9F\xE4\xA0"), "\u20AC\u0081\u0178\u00E4\u00A0");
}

TEST(Cp1252, WhatItCannotHoldBecomesAQuestionMark)
{
    const std::vector<std::pair<std::string, std::string>> table = {
        {"\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         "?\xF3"
         "d?"},
        {"\xF0\x9F\x9A\xB2", "?"}, // one character outside the basic plane
        {"\xE2\x82\xAC 5", "\x80 5"},
        {"a\xFF"
         "b",
         "a?b"},            // no UTF-8 at all
        {"\xC3", "?"},      // cut off inside a character
        {"\xC0\xAE", "??"}, // an overlong form is no character
        {std::string("a\0b", 3), "a?b"},
    };
    for (const auto& [typed, stored] : table)
        EXPECT_EQ(Utf8ToCp1252(typed), stored) << typed;
}

} // namespace
} // namespace kerbo
