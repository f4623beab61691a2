/*
 * Tests of the coordinate check behind --check: CheckValue on single values, and the notes
 * CheckLine writes as a whole list streams through RouteStream. Each expected note carries the
 * file name, the file's line number and the message as printed.
 */
#include "conversion/LineCheck.h"

#include "conversion/RouteStream.h"

#include <gtest/gtest.h>

#include <string>

namespace kerbo::cli {
namespace {

TEST(Check, Values)
{
    // The range is inclusive, so -90.00000 and -180 pass while 90.00001 fails. Only an optional
    // sign, digits and an optional point followed by digits form a number: blanks, a comma, an
    // exponent, a bare sign or a point at either end are rejected. An empty problem means the
    // value passes.
    const struct {
        const char* value;
        int limit;
        const char* problem;
    } cases[] = {
        {"48.12345", 90, ""},
        {"-90.00000", 90, ""},
        {"+7", 90, ""},
        {"0090", 90, ""},
        {"-180", 180, ""},
        {"90.00001", 90, "Breite „90.00001“ liegt nicht zwischen -90 und 90"},
        {"-122.41941", 90, "Breite „-122.41941“ liegt nicht zwischen -90 und 90"},
        {"1234", 90, "Breite „1234“ liegt nicht zwischen -90 und 90"},
        {"", 90, "Breite „“ ist keine Dezimalzahl"},
        {" 48.1", 90, "Breite „ 48.1“ ist keine Dezimalzahl"},
        {"48,1", 90, "Breite „48,1“ ist keine Dezimalzahl"},
        {"48.", 90, "Breite „48.“ ist keine Dezimalzahl"},
        {".5", 90, "Breite „.5“ ist keine Dezimalzahl"},
        {"-", 90, "Breite „-“ ist keine Dezimalzahl"},
        {"1e3", 90, "Breite „1e3“ ist keine Dezimalzahl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckValue(c.value, c.limit, "Breite"), c.problem) << c.value;
}

// The notes of --check for a whole list, streamed as kerbo-rte streams it.
std::string CheckNotes(std::string_view list)
{
    // The list goes in as one Feed, and End hands over what remains, so a last line without a
    // break is still checked.
    RouteStream stream;
    NoteText notes("l.txt");
    const auto check = [&](const StoredLine& line, bool converted) { CheckLine(line, converted, notes); };
    stream.Feed(list, check);
    stream.End(check);
    return notes.Text();
}

TEST(Check, ReportsConvertedLinesWithTheirLineNumber)
{
    // The header and the valid line draw no notes; 95,0 is reported as 95.0, and one line draws a
    // note for each bad value.
    EXPECT_EQ(CheckNotes("Kopf\t999\r\n48,1\t11,2\r\n\r\n95,0\tx\r\n\tübersprungen\r\n"),
              "l.txt:3: übersprungen (leer)\n"
              "l.txt:4: Breite „95.0“ liegt nicht zwischen -90 und 90\n"
              "l.txt:4: Länge „x“ ist keine Dezimalzahl\n"
              "l.txt:5: übersprungen (beginnt mit einem Tabulator)\n");
}

TEST(Check, CountsLinesAsGrepDoes)
{
    // Only an LF starts a line of the file; a lone CR breaks a stored line
    // but stays inside the file's line, as grep -n and editors see it.
    const struct {
        const char* list;
        const char* notes;
    } cases[] = {
        {"Kopf\r95,0\t1\r \r\n\x01\n95,0\t1\n",
         "l.txt:1: Breite „95.0“ liegt nicht zwischen -90 und 90\n"
         "l.txt:1: übersprungen (ein Leerzeichen)\n"
         "l.txt:2: übersprungen (beginnt mit einem Steuerzeichen)\n"
         "l.txt:3: Breite „95.0“ liegt nicht zwischen -90 und 90\n"},
        {"Kopf\n\r95,0\t1\n\r\r\n95,0\t1",
         "l.txt:2: übersprungen (leer)\n"
         "l.txt:2: Breite „95.0“ liegt nicht zwischen -90 und 90\n"
         "l.txt:3: übersprungen (leer)\n"
         "l.txt:3: übersprungen (leer)\n"
         "l.txt:4: Breite „95.0“ liegt nicht zwischen -90 und 90\n"},
        {"\r\n\r\n\r\n", "l.txt:2: übersprungen (leer)\nl.txt:3: übersprungen (leer)\n"},
        {"Kopf\r\n1,0\t2,0\r\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNotes(c.list), c.notes) << c.list;
}

} // namespace
} // namespace kerbo::cli
