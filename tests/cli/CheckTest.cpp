#include "cli/Check.h"

#include "conversion/BufferLineList.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kerbo::cli {
namespace {

TEST(Check, Values)
{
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

TEST(Check, ReportsConvertedLinesWithTheirLineNumber)
{
    BufferLineList list;
    list.SetText("Kopf\t999\r\n48,1\t11,2\r\n\r\n95,0\tx\r\n\tübersprungen\r\n");
    std::ostringstream out;
    EXPECT_EQ(CheckWaypoints(list, "l.txt", out), 2u);
    EXPECT_EQ(out.str(),
              "l.txt:4: Breite „95.0“ liegt nicht zwischen -90 und 90\n"
              "l.txt:4: Länge „x“ ist keine Dezimalzahl\n");
}

} // namespace
} // namespace kerbo::cli
