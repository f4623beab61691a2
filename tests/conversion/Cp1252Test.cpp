#include "conversion/Cp1252.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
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

std::string Joined(std::string_view text,
                   void (*convert)(std::string_view, const std::function<void(std::string_view)>&))
{
    std::string joined;
    convert(text, [&](std::string_view piece) {
        EXPECT_FALSE(piece.empty());
        joined.append(piece);
    });
    return joined;
}

// Texts whose runs of plain ASCII are shorter and longer than the runs that
// are lent, between characters beyond it, NULs and broken UTF-8, in pieces
// larger than one.
std::vector<std::string> PieceTexts()
{
    const std::string run(300, 'a');
    const std::string shortRun(255, 'b');
    std::string scattered;
    for (int line = 0; line < 20000; ++line)
        scattered += "Stra\xDF"
                     "e " +
                     std::to_string(line) + "\r\n";
    return {
        "",
        "a",
        "\xE4",
        run,
        shortRun,
        "\xE4" + run + "\xE4",
        "\xE4" + shortRun + "\xE4" + run,
        run + std::string("\0", 1) + shortRun + "\x80\x81\xFF",
        "Breite\tL\xE4nge\r\n" + run + run + "\r\n",
        "\xC3" + run + "\xC3\xA4\xE2\x82" + shortRun + "\xF0\x9F\x9A\xB2" + std::string("\0\xC3", 2),
        scattered,
    };
}

TEST(Cp1252, InPiecesGivesWhatTheWholeConversionGives)
{
    for (const std::string& text : PieceTexts()) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_EQ(Joined(text, Cp1252ToUtf8), Cp1252ToUtf8(text));
        EXPECT_EQ(Joined(text, Utf8ToCp1252), Utf8ToCp1252(text));
        EXPECT_EQ(Utf8Size(text), Cp1252ToUtf8(text).size());
    }
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte.push_back(static_cast<char>(byte));
    EXPECT_EQ(Utf8Size(everyByte), Cp1252ToUtf8(everyByte).size());
}

TEST(Cp1252, InPiecesLendsLongRunsOfPlainAsciiAsTheyStand)
{
    const std::string text = "L\xE4nge\r\n" + std::string(1000, '7') + "\xE4";
    std::vector<std::string> pieces;
    std::vector<const char*> starts;
    Cp1252ToUtf8(text, [&](std::string_view piece) {
        pieces.emplace_back(piece);
        starts.push_back(piece.data());
    });
    ASSERT_EQ(pieces.size(), 3U);
    EXPECT_EQ(pieces[0], "L\xC3\xA4");
    EXPECT_EQ(starts[1], text.data() + 2) << "lent from the text";
    EXPECT_EQ(pieces[1], text.substr(2, 1005));
    EXPECT_EQ(pieces[2], "\xC3\xA4");
}

TEST(Cp1252, APlainAsciiRunEndsAtANulOrAByteBeyondAscii)
{
    for (const char stop : {'\0', '\x80', '\xC3', '\xFF'}) {
        for (std::size_t at = 0; at < 20; ++at) {
            std::string text(20, 'x');
            text[at] = stop;
            EXPECT_EQ(PlainAsciiRun(text), at) << int{static_cast<unsigned char>(stop)} << " at " << at;
            EXPECT_EQ(PlainAsciiRun(std::string_view(text).substr(0, at)), at);
        }
    }
}

} // namespace
} // namespace kerbo
