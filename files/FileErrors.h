#pragma once

#include "conversion/Error.h"

#include <string>

namespace kerbo {

// Why a file operation failed, as the user reads it: the same reasons on
// every system, each system's error codes mapped onto them.
enum class Why {
    NoSpace,
    NoPermission,
    ReadOnlyFileSystem,
    IsFolder,
    NotFound,
    InUse,
    TooLarge,
    ShortRead,
    Exists,
    NameTooLong,
    TooManyLinks,
    TooManyOpenFiles,
    NoMemory,
    NotReady,
    ReceiverEnded,
    OtherDrive,
    NotAFile,
    NoReader,
    Swapped,
    InputOutput,
};

// The German text of each reason, whatever the system's locale: a table of
// our own, never strerror or FormatMessage.
constexpr const char* TextOf(Why why)
{
    switch (why) {
    case Why::NoSpace:
        return "kein Speicherplatz mehr";
    case Why::NoPermission:
        return "keine Berechtigung";
    case Why::ReadOnlyFileSystem:
        return "Dateisystem ist schreibgeschützt";
    case Why::IsFolder:
        return "ist ein Ordner";
    case Why::NotFound:
        return "Datei nicht gefunden";
    case Why::InUse:
        return "wird von einem anderen Programm benutzt";
    case Why::TooLarge:
        return "ist zu groß";
    case Why::ShortRead:
        return "wurde beim Lesen kürzer";
    case Why::Exists:
        return "existiert bereits";
    case Why::NameTooLong:
        return "Name ist zu lang";
    case Why::TooManyLinks:
        return "zu viele symbolische Verknüpfungen";
    case Why::TooManyOpenFiles:
        return "zu viele offene Dateien";
    case Why::NoMemory:
        return "zu wenig Arbeitsspeicher";
    case Why::NotReady:
        return "Gerät nicht bereit";
    case Why::ReceiverEnded:
        return "Empfänger beendet";
    case Why::OtherDrive:
        return "liegt auf einem anderen Laufwerk";
    case Why::NotAFile:
        return "ist keine Datei";
    case Why::NoReader:
        return "wird von keinem Programm gelesen";
    case Why::Swapped:
        return "wurde während des Speicherns von einem anderen Programm ausgetauscht";
    case Why::InputOutput:
        break;
    }
    return "Ein-/Ausgabefehler";
}

// The reason for an error number of the C library (errno).
Why WhyOfError(int error);

inline std::string ReasonFor(int error)
{
    return TextOf(WhyOfError(error));
}

#ifdef _WIN32
// The reason for an error code of GetLastError.
Why WhyOfSystemError(unsigned long error);

inline std::string ReasonForSystemError(unsigned long error)
{
    return TextOf(WhyOfSystemError(error));
}
#endif

inline constexpr const char* kTooLargeReason = TextOf(Why::TooLarge);
inline constexpr const char* kShortReadReason = TextOf(Why::ShortRead);
inline constexpr const char* kExistsReason = TextOf(Why::Exists);
inline constexpr const char* kNotAFileReason = TextOf(Why::NotAFile);
inline constexpr const char* kNoReaderReason = TextOf(Why::NoReader);
inline constexpr const char* kSwappedReason = TextOf(Why::Swapped);

// Every failure of a file operation: what() is the message the desktop
// program shows, Path() the path exactly as the user gave it and Reason()
// why, for messages such as "kerbo-rte: PATH: REASON".
class FileError : public Error {
public:
    FileError(std::string kind, const std::string& message, std::string path, std::string reason)
        : Error(std::move(kind), message),
          path_(std::move(path)),
          reason_(std::move(reason))
    {
    }

    const std::string& Path() const noexcept { return path_; }
    const std::string& Reason() const noexcept { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// The messages with the path as the user gave it.
std::string OpenErrorMessage(const std::string& path);   // Datei %s kann nicht geöffnet werden
std::string CreateErrorMessage(const std::string& path); // Datei %s kann nicht erstellt werden
std::string ReadErrorMessage(const std::string& path);   // Datei %s kann nicht gelesen werden
std::string TooLargeMessage(const std::string& path);    // Datei %s ist zu groß
std::string ExistsMessage(const std::string& path);      // Datei %s existiert bereits

inline constexpr const char* kWriteErrorMessage = "Stream-Write-Fehler";

// A file cannot be opened for loading.
class EFOpenError : public FileError {
public:
    EFOpenError(const std::string& path, std::string reason)
        : FileError("EFOpenError", OpenErrorMessage(path), path, std::move(reason))
    {
    }
    EFOpenError(const std::string& path, int error) : EFOpenError(path, ReasonFor(error)) {}
};

// A file cannot be created (or replaced) for saving.
class EFCreateError : public FileError {
public:
    EFCreateError(const std::string& path, std::string reason)
        : FileError("EFCreateError", CreateErrorMessage(path), path, std::move(reason))
    {
    }
    EFCreateError(const std::string& path, int error) : EFCreateError(path, ReasonFor(error)) {}
};

// An opened file cannot be read whole, or is too large to be read at all.
class EReadError : public FileError {
public:
    EReadError(const std::string& path, std::string reason)
        : FileError("EReadError", ReadErrorMessage(path), path, std::move(reason))
    {
    }
    EReadError(const std::string& path, int error) : EReadError(path, ReasonFor(error)) {}

    // "Datei %s ist zu groß".
    static EReadError TooLarge(const std::string& path)
    {
        return EReadError(path, kTooLargeReason, TooLargeMessage(path));
    }

private:
    EReadError(const std::string& path, std::string reason, const std::string& message)
        : FileError("EReadError", message, path, std::move(reason))
    {
    }
};

// Writing, flushing or putting the written file in place failed.
class EWriteError : public FileError {
public:
    EWriteError(const std::string& path, std::string reason)
        : FileError("EWriteError", kWriteErrorMessage, path, std::move(reason))
    {
    }
    EWriteError(const std::string& path, int error) : EWriteError(path, ReasonFor(error)) {}
};

// A save that must not replace anything met an existing name (a dangling
// symbolic link included); nothing was written there.
class EFileExists : public FileError {
public:
    explicit EFileExists(const std::string& path)
        : FileError("EFileExists", ExistsMessage(path), path, kExistsReason)
    {
    }
};

} // namespace kerbo
