#include "files/FileErrors.h"

#include <windows.h>

namespace kerbo {

std::string ReasonForSystemError(unsigned long error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "kein Speicherplatz mehr";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return "keine Berechtigung";
    case ERROR_DIRECTORY:
        return "ist ein Ordner";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return "Datei nicht gefunden";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return "wird von einem anderen Programm benutzt";
    case ERROR_FILE_TOO_LARGE:
        return kTooLargeReason;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return kExistsReason;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return "Name ist zu lang";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "zu viele offene Dateien";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "zu wenig Arbeitsspeicher";
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
        return "Gerät nicht bereit";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return "Empfänger beendet";
    case ERROR_NOT_SAME_DEVICE:
        return "liegt auf einem anderen Laufwerk";
    default:
        return "Ein-/Ausgabefehler";
    }
}

} // namespace kerbo
