/*
 * Builds the German messages of file errors around the path as the user gave it, and maps C
 * library error numbers to fixed reasons whose text comes from TextOf, never from the system's
 * locale.
 */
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

// Several numbers share one reason; EDQUOT is guarded because not every system defines it, and any
// number not listed becomes InputOutput.
Why WhyOfError(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Why::NoSpace;
    case EACCES:
    case EPERM:
        return Why::NoPermission;
    case EROFS:
        return Why::ReadOnlyFileSystem;
    case EISDIR:
        return Why::IsFolder;
    case ENOENT:
    case ENOTDIR:
        return Why::NotFound;
    // A would-block answer is reported, like a busy file, as another program using it.
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
        return Why::InUse;
    case EFBIG:
    case EOVERFLOW:
        return Why::TooLarge;
    case EEXIST:
        return Why::Exists;
    case ENAMETOOLONG:
        return Why::NameTooLong;
    case ELOOP:
        return Why::TooManyLinks;
    case EMFILE:
    case ENFILE:
        return Why::TooManyOpenFiles;
    case ENOMEM:
        return Why::NoMemory;
    case ENXIO:
    case ENODEV:
        return Why::NotReady;
    case EPIPE:
        return Why::ReceiverEnded;
    case EXDEV:
        return Why::OtherDrive;
    default:
        return Why::InputOutput;
    }
}

} // namespace kerbo
