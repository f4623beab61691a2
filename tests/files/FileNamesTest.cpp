/*
 * Tests how ProposedRouteName and RouteFileName derive names from a path argument. The proposed
 * name is the file part without its last extension. The route file keeps the folder and gets
 * ".rte" in place of that extension, in lower case even for ".RTE". Windows style splits at
 * backslashes, slashes and a drive colon; POSIX style splits only at slashes.
 */
#include "files/FileNames.h"

#include <gtest/gtest.h>

#include <string>

namespace kerbo {
namespace {

struct NameCase {
    const char* argument;
    const char* proposed; // ProposedRouteName
    const char* route;    // RouteFileName
};

// Checks both derived names of one argument, reporting the argument on failure.
void ExpectNames(const NameCase& c, PathStyle style)
{
    EXPECT_EQ(ProposedRouteName(c.argument, style), c.proposed) << c.argument;
    EXPECT_EQ(RouteFileName(c.argument, style), c.route) << c.argument;
}

// Dots in folder names are kept ("Touren.alt"). A trailing dot counts as an empty extension, and
// ".txt" is all extension, leaving an empty name.
TEST(FileNames, WindowsStyle)
{
    const NameCase cases[] = {
        {"C:\\Daten\\Tour.Mai.txt", "Tour.Mai", "C:\\Daten\\Tour.Mai.rte"},
        {"C:\\Daten\\Tour.Mai", "Tour", "C:\\Daten\\Tour.rte"},
        {"C:\\Daten\\Tour.Mai.rte", "Tour.Mai", "C:\\Daten\\Tour.Mai.rte"},
        {"C:\\Daten\\Wegpunkte", "Wegpunkte", "C:\\Daten\\Wegpunkte.rte"},
        {"C:\\Touren.alt\\Liste", "Liste", "C:\\Touren.alt\\Liste.rte"},
        {"A:Liste.txt", "Liste", "A:Liste.rte"},
        {"C:\\Daten\\Liste.", "Liste", "C:\\Daten\\Liste.rte"},
        {".txt", "", ".rte"},
        {"C:/Daten/Liste.txt", "Liste", "C:/Daten/Liste.rte"},
        {"C:/Touren.alt/Liste", "Liste", "C:/Touren.alt/Liste.rte"},
        {"C:\\Daten\\Route.RTE", "Route", "C:\\Daten\\Route.rte"},
        {"C:\\Daten\\Route.txt", "Route", "C:\\Daten\\Route.rte"},
        {"C:\\Daten\\", "", "C:\\Daten\\.rte"},
        {"", "", ".rte"},
    };
    for (const NameCase& c : cases)
        ExpectNames(c, PathStyle::Windows);
}

// Backslashes and colons are ordinary name bytes here, so "C:\\Daten\\Liste.txt" proposes
// "C:\\Daten\\Liste".
TEST(FileNames, PosixStyle)
{
    const NameCase cases[] = {
        {"/home/anna/Tour.Mai.txt", "Tour.Mai", "/home/anna/Tour.Mai.rte"},
        {"/home/anna/Tour.Mai", "Tour", "/home/anna/Tour.rte"},
        {"/home/anna/Wegpunkte", "Wegpunkte", "/home/anna/Wegpunkte.rte"},
        {"/home/touren.alt/Liste", "Liste", "/home/touren.alt/Liste.rte"},
        {"/home/anna/Liste.", "Liste", "/home/anna/Liste.rte"},
        {".txt", "", ".rte"},
        {"/home/anna/.txt", "", "/home/anna/.rte"},
        {"/home/anna/Route.RTE", "Route", "/home/anna/Route.rte"},
        {"liste.txt", "liste", "liste.rte"},
        {"C:\\Daten\\Liste.txt", "C:\\Daten\\Liste", "C:\\Daten\\Liste.rte"},
        {"a:b.txt", "a:b", "a:b.rte"},
        {"/home/anna/", "", "/home/anna/.rte"},
        {"", "", ".rte"},
    };
    for (const NameCase& c : cases)
        ExpectNames(c, PathStyle::Posix);
}

TEST(FileNames, PartsAndExtensions)
{
    EXPECT_EQ(FileNamePart("C:\\Daten\\Tour.txt", PathStyle::Windows), "Tour.txt");
    EXPECT_EQ(FileNamePart("A:Liste.txt", PathStyle::Windows), "Liste.txt");
    EXPECT_EQ(FileNamePart("/tmp/a.b/c", PathStyle::Posix), "c");
    EXPECT_EQ(FileNamePart("ohne", PathStyle::Posix), "ohne");
    // Only the last extension is replaced, and an empty replacement removes it.
    EXPECT_EQ(ReplaceExtension("a.tar.gz", ".x", PathStyle::Posix), "a.tar.x");
    EXPECT_EQ(ReplaceExtension("a.txt", "", PathStyle::Posix), "a");
    // Without a style argument the platform's own style applies; a slash-separated path gives the
    // same result in both styles.
    EXPECT_EQ(FileNamePart("/tmp/x.txt"), "x.txt"); // the native style
}

} // namespace
} // namespace kerbo
