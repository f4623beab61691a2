// Why a file operation failed, as the user reads it on every system.
#include "files/FileErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

namespace kerbo {
namespace {

// Walks every Why value from zero up to InputOutput, so the enum's values must be contiguous with
// InputOutput as the last one.
TEST(Reasons, EachReasonHasAGermanTextOfItsOwn)
{
    std::set<std::string> texts;
    for (int i = 0; i <= static_cast<int>(Why::InputOutput); ++i) {
        const std::string text = TextOf(static_cast<Why>(i));
        EXPECT_FALSE(text.empty()) << i;
        // std::set::insert leaves .second false when the text is already present, so two reasons
        // sharing one text fail here, with that text shown.
        EXPECT_TRUE(texts.insert(text).second) << "two reasons read alike: " << text;
    }
}

// The C library's error numbers, on every system.
TEST(Reasons, ErrorNumbers)
{
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOSPC, "kein Speicherplatz mehr"},
        {EACCES, "keine Berechtigung"},
        {EISDIR, "ist ein Ordner"},
        {ENOENT, "Datei nicht gefunden"},
        {EBUSY, "wird von einem anderen Programm benutzt"},
        {EFBIG, "ist zu groß"},
        {EEXIST, "existiert bereits"},
        {ENAMETOOLONG, "Name ist zu lang"},
        {ELOOP, "zu viele symbolische Verknüpfungen"},
        {EMFILE, "zu viele offene Dateien"},
        {ENOMEM, "zu wenig Arbeitsspeicher"},
        {ENODEV, "Gerät nicht bereit"},
        {EPIPE, "Empfänger beendet"},
        {EXDEV, "liegt auf einem anderen Laufwerk"},
        {EIO, "Ein-/Ausgabefehler"},
    };
    // Each error number is checked on its own and printed on failure, so one wrong mapping does
    // not hide the others.
    for (const auto& c : cases)
        EXPECT_EQ(ReasonFor(c.error), c.reason) << c.error;
}

} // namespace
} // namespace kerbo
