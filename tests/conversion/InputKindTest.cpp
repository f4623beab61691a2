#include "conversion/InputKind.h"
#include "conversion/RouteFile.h"

#include <gtest/gtest.h>

#include <string>

namespace kerbo {
namespace {

const char* Named(InputKind kind)
{
    return kind == InputKind::Gpx ? "gpx" : kind == InputKind::Routes ? "rte" : "list";
}

// The kind of `text` fed in blocks of `size`, and whether it was known
// before the end.
std::string KindOf(std::string_view text, std::size_t size)
{
    InputKindSniffer sniffer;
    bool early = false;
    for (std::size_t at = 0; at < text.size(); at += size) {
        sniffer.Feed(std::string(text.substr(at, size)));
        early = early || sniffer.Decided();
    }
    return std::string(Named(sniffer.End())) + (early ? "" : " at the end");
}

TEST(InputKind, ByContent)
{
    const std::string route = "-|-|-|-|-|-|-|-|-|-|-|11.76543|48.12345|-|-|";
    const struct {
        std::string text;
        const char* kind;
    } cases[] = {
        {"<?xml version=\"1.0\"?><gpx/>", "gpx"},
        {"<gpx>", "gpx"},
        {"\xEF\xBB\xBF<?xml", "gpx"},
        {"\xEF\xBB\xBF \r\n\t <gpx", "gpx"},
        {"\r\n\r\n<gpx", "gpx"},
        {"<?xm", "gpx"}, // any processing instruction, the declaration or not
        {"<?XML", "gpx"},
        {"<?", "gpx"},
        {"<gp", "list at the end"},
        {"<kml>", "list"},
        {"\xEF\xBB<gpx", "list"},
        // A comment or a DOCTYPE first, as exporters write them.
        {"<!-- exported -->\n<gpx>", "gpx"},
        {"\n\t<!--", "gpx"},
        {"<!DOCTYPE gpx>", "gpx"},
        {"\xEF\xBB\xBF<!DOCTYPE", "gpx"},
        {"<!DOCTYP", "list at the end"},
        {"<!-", "list at the end"},
        {"<!doctype gpx>", "list"}, // XML's keywords have one case
        {"<!-x", "list"},
        {"<![CDATA[", "list"},
        {"< gpx", "list"},
        // UTF-16 by its mark, either order of bytes.
        {std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12), "gpx"},
        {std::string("\xFE\xFF\0<\0g\0p\0x", 10), "gpx"},
        {std::string("\xFF\xFE \0\r\0\n\0<\0!\0-\0-\0", 16), "gpx"},
        {std::string("\xFE\xFF\0<\0!\0D\0O\0C\0T\0Y\0P\0E", 20), "gpx"},
        {std::string("\xFF\xFE<\0k\0", 6), "list"},
        {std::string("\xFF\xFE<\x01?\0", 6), "list"}, // U+013C is no "<"
        {std::string("\xFE\xFF<\0?\0", 6), "list"},   // the other order's mark
        {"\xFF\xFE", "list at the end"},
        {"\xFF<gpx", "list"},
        {"\xFE\xFE<gpx", "list"},
        {"\xEF\xBB\xBF\xFF\xFE<gpx", "list"},
        {"<g\xC3\xA4", "list"},
        {"x<gpx", "list"},
        {"", "list at the end"},
        {"  \r\n", "list at the end"},
        {"Breite\tLänge\r\n48,1\t11,2\r\n", "list"},
        {route + "\r\n" + route + "\r\n", "rte at the end"},
        {route, "rte at the end"},
        {route + "\n" + route + "\r" + route + "\r\n", "rte at the end"},
        {"\xEF\xBB\xBF" + route + "\r\n", "rte at the end"}, // the mark is part of field 1
        {route + "\r\n\r\n" + route + "\r\n", "list"},       // an empty line is no route line
        {route + "\r\nKopf\r\n", "list"},
        {route + "-|\r\n", "list"},                                       // sixteen fields
        {route + std::string("\0Kopf\r\n", 7), "rte"},                    // nothing after a NUL counts
        {route + std::string("\0\r\n", 3) + std::string(16, '|'), "rte"}, // not even a line of bars
        {std::string("\0", 1), "list"},
        {"-|-|-|-|-|-|-|-|-|-|-|||-|-|", "rte at the end"},
    };
    for (const auto& c : cases) {
        for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
            std::string expected = c.kind;
            // Known early, in one block, only once the block has passed the point.
            const std::string kind = KindOf(c.text, size);
            if (expected.ends_with(" at the end"))
                EXPECT_EQ(kind, expected) << c.text << " / " << size;
            else
                EXPECT_TRUE(kind == expected || kind == expected + " at the end") << c.text << " / " << size;
        }
    }
}

// A first line that can no longer become a route line tells a list before
// it ends: the bytes held to tell the kind stay few, whatever follows.
TEST(InputKind, AListBeforeItsFirstLineEnds)
{
    const std::string route = "-|-|-|-|-|-|-|-|-|-|-|11.76543|48.12345|-|-|";
    const std::string longRoute = std::string(LineList::kMaxLineLength - 15, '1') + std::string(15, '|');
    const struct {
        std::string text;
        bool decided;
    } cases[] = {
        {std::string(LineList::kMaxLineLength, 'a'), true},
        {std::string(LineList::kMaxLineLength - 1, 'a'), false},
        {std::string(16, '|'), true},
        {std::string(15, '|'), false},
        {route + "\r\n" + std::string(LineList::kMaxLineLength, 'a'), true},
        {route + "\r\n" + route + "x", false},
        {longRoute, false},       // its first 4096 bytes are a route line
        {longRoute + "|", false}, // and stay one: the rest is not looked at
        {longRoute + std::string(100000, 'a'), false},
        {std::string(LineList::kMaxLineLength - 1, 'a') + "\r" +
             std::string(LineList::kMaxLineLength - 1, 'a'),
         true}, // the first line is complete and no route line
    };
    for (const auto& c : cases) {
        for (const std::size_t size : {std::size_t{1}, std::size_t{1000}, std::size_t{1} << 20}) {
            InputKindSniffer sniffer;
            for (std::size_t at = 0; at < c.text.size(); at += size)
                sniffer.Feed(std::string(c.text.substr(at, size)));
            EXPECT_EQ(sniffer.Decided(), c.decided) << c.text.substr(0, 40) << " / " << size;
            if (c.decided) {
                EXPECT_EQ(sniffer.End(), InputKind::List);
            }
        }
    }
    InputKindSniffer longOne;
    longOne.Feed(longRoute + std::string(100000, 'a'));
    EXPECT_EQ(longOne.End(), InputKind::Routes);
}

TEST(RouteFile, RouteLines)
{
    EXPECT_TRUE(IsRouteLine("-|-|-|-|-|-|-|-|-|-|-|11.76543|48.12345|-|-|"));
    EXPECT_TRUE(IsRouteLine("|||||||||||||||"));
    EXPECT_FALSE(IsRouteLine("-|-|-|-|-|-|-|-|-|-|-|11.76543|48.12345|-|-"));
    EXPECT_FALSE(IsRouteLine("-|-|-|-|-|-|-|-|-|-|11.76543|48.12345|-|-|"));
    EXPECT_FALSE(IsRouteLine(""));
    const RouteValues values = ValuesOfRouteLine("a|b|c|d|e|f|g|h|i|j|k|11.5\tx|48.1|n|o|");
    EXPECT_EQ(values.lon, "11.5\tx");
    EXPECT_EQ(values.lat, "48.1");
    const RouteValues empty = ValuesOfRouteLine("|||||||||||||||");
    EXPECT_EQ(empty.lon, "");
    EXPECT_EQ(empty.lat, "");
}

} // namespace
} // namespace kerbo
