// Windows' error codes read as the same reasons as the C library's numbers.
#include "files/FileErrors.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace kerbo {
namespace {

// Several Windows codes share one reason: three for lack of space, two each for permission, not
// found and an ended receiver. The code is streamed on failure so a mismatch names its case.
TEST(Reasons, WindowsErrorCodes)
{
    const struct {
        DWORD error;
        const char* reason;
    } cases[] = {
        {ERROR_DISK_FULL, "kein Speicherplatz mehr"},
        {ERROR_HANDLE_DISK_FULL, "kein Speicherplatz mehr"},
        {1295 /* ERROR_DISK_QUOTA_EXCEEDED */, "kein Speicherplatz mehr"},
        {ERROR_ACCESS_DENIED, "keine Berechtigung"},
        {ERROR_FILE_READ_ONLY, "keine Berechtigung"},
        {ERROR_DIRECTORY, "ist ein Ordner"},
        {ERROR_FILE_NOT_FOUND, "Datei nicht gefunden"},
        {ERROR_BAD_PATHNAME, "Datei nicht gefunden"},
        {ERROR_SHARING_VIOLATION, "wird von einem anderen Programm benutzt"},
        {ERROR_FILE_TOO_LARGE, "ist zu groß"},
        {ERROR_FILE_EXISTS, "existiert bereits"},
        {ERROR_FILENAME_EXCED_RANGE, "Name ist zu lang"},
        {ERROR_CANT_RESOLVE_FILENAME, "zu viele symbolische Verknüpfungen"},
        {ERROR_TOO_MANY_OPEN_FILES, "zu viele offene Dateien"},
        {ERROR_NOT_ENOUGH_MEMORY, "zu wenig Arbeitsspeicher"},
        {ERROR_NOT_READY, "Gerät nicht bereit"},
        {ERROR_BROKEN_PIPE, "Empfänger beendet"},
        {ERROR_PIPE_NOT_CONNECTED, "Empfänger beendet"},
        {ERROR_NOT_SAME_DEVICE, "liegt auf einem anderen Laufwerk"},
        {ERROR_GEN_FAILURE, "Ein-/Ausgabefehler"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReasonForSystemError(c.error), c.reason) << c.error;
}

} // namespace
} // namespace kerbo
