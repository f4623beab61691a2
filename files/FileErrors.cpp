#include "files/FileErrors.h"

#include <cerrno>

namespace kerbo {

std::string OpenErrorMessage(const std::string& path)
{
    return "Datei " + path + " kann nicht geöffnet werden";
}

std::string CreateErrorMessage(const std::string& path)
{
    return "Datei " + path + " kann nicht erstellt werden";
}

std::string ReadErrorMessage(const std::string& path)
{
    return "Datei " + path + " kann nicht gelesen werden";
}

std::string TooLargeMessage(const std::string& path)
{
    return "Datei " + path + " ist zu groß";
}

std::string ExistsMessage(const std::string& path)
{
    return "Datei " + path + " existiert bereits";
}

std::string ReasonFor(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "kein Speicherplatz mehr";
    case EACCES:
    case EPERM:
    case EROFS:
        return "keine Berechtigung";
    case EISDIR:
        return "ist ein Ordner";
    case ENOENT:
    case ENOTDIR:
        return "Datei nicht gefunden";
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
        return "wird von einem anderen Programm benutzt";
    case EFBIG:
    case EOVERFLOW:
        return kTooLargeReason;
    case EEXIST:
        return kExistsReason;
    case ENAMETOOLONG:
        return "Name ist zu lang";
    case ELOOP:
        return "zu viele symbolische Verknüpfungen";
    case EMFILE:
    case ENFILE:
        return "zu viele offene Dateien";
    case ENOMEM:
        return "zu wenig Arbeitsspeicher";
    case ENXIO:
    case ENODEV:
        return "Gerät nicht bereit";
    case EPIPE:
        return "Empfänger beendet";
    case EXDEV:
        return "liegt auf einem anderen Laufwerk";
    default:
        return "Ein-/Ausgabefehler";
    }
}

} // namespace kerbo
