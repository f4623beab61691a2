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

Reason ReasonOfError(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Reason::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return Reason::NoPermission;
    case EISDIR:
        return Reason::IsFolder;
    case ENOENT:
    case ENOTDIR:
        return Reason::NotFound;
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
        return Reason::InUse;
    case EFBIG:
    case EOVERFLOW:
        return Reason::TooLarge;
    case EEXIST:
        return Reason::Exists;
    case ENAMETOOLONG:
        return Reason::NameTooLong;
    case ELOOP:
        return Reason::TooManyLinks;
    case EMFILE:
    case ENFILE:
        return Reason::TooManyOpenFiles;
    case ENOMEM:
        return Reason::NoMemory;
    case ENXIO:
    case ENODEV:
        return Reason::NotReady;
    case EPIPE:
        return Reason::ReceiverEnded;
    case EXDEV:
        return Reason::OtherDrive;
    default:
        return Reason::InputOutput;
    }
}

} // namespace kerbo
