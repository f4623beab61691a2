// How kerbo-rte's messages show file names: as they are, unless a name
// could pass for another message or upset a terminal.

#include "cli/ShownName.h"

#include <gtest/gtest.h>

#include <string>

namespace kerbo::cli {
namespace {

TEST(ShownName, QuotesOnlyNamesThatCouldForgeAMessage)
{
    const struct {
        std::string name;
        std::string toStream;   // to a file or a pipe
        std::string toTerminal; // where they differ
    } cases[] = {
        {"tour.gpx", "tour.gpx", ""},
        {"Größte & Tour.txt", "Größte & Tour.txt", ""},
        {"/home/anna/Touren/it's $HOME.txt", "/home/anna/Touren/it's $HOME.txt", ""},
        {"Standardeingabe", "Standardeingabe", ""},
        {"c\nfake:1: Meldung.gpx", "'c'$'\\n''fake:1: Meldung.gpx'", ""},
        {"\nx", "''$'\\n''x'", ""},
        {"x\r\n", "'x'$'\\r\\n'", ""},
        {"a\tb\x1B[31mc\x7F", "'a'$'\\t''b'$'\\033''[31mc'$'\\177'", ""},
        {std::string("n\0ll", 4), "'n'$'\\000''ll'", ""},
        {"a'\nb'", "'a'\\'''$'\\n''b'\\'''", ""},
        {"\n'", "''$'\\n'\\'''", ""},
        {"C1 \xC2\x85 Ende", "'C1 '$'\\302\\205'' Ende'", ""},
        // Bytes that are no UTF-8 pass to a stream as they are, a terminal
        // gets them escaped.
        {"Gr\xF6\xDF.txt", "Gr\xF6\xDF.txt", "'Gr'$'\\366\\337''.txt'"},
        {"a\xC3", "a\xC3", "'a'$'\\303'"},
        {"\xED\xA0\x80.txt", "\xED\xA0\x80.txt", "''$'\\355\\240\\200''.txt'"},
        {"\xC0\xAF", "\xC0\xAF", "''$'\\300\\257'"},
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80", "''$'\\364\\220\\200\\200'"},
        {"\xF0\x9F\x97\xBA Karte", "\xF0\x9F\x97\xBA Karte", ""},
        {"\xFF\n", "'\xFF'$'\\n'", "''$'\\377\\n'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownName(c.name, MessagesTo::Stream), c.toStream) << c.name;
        EXPECT_EQ(ShownName(c.name, MessagesTo::Terminal), c.toTerminal.empty() ? c.toStream : c.toTerminal)
            << c.name;
    }
}

} // namespace
} // namespace kerbo::cli
