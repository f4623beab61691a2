#pragma once

#include "conversion/Error.h"

#include <string>

namespace kerbo {

// Why a file operation failed, from the system's error number, in German
// whatever the system's locale: a table of our own, never strerror.
std::string ReasonFor(int error);

#ifdef _WIN32
// The same for an error code of GetLastError.
std::string ReasonForSystemError(unsigned long error);
#endif

inline constexpr const char* kTooLargeReason = "ist zu groß";
inline constexpr const char* kShortReadReason = "wurde beim Lesen kürzer";
inline constexpr const char* kExistsReason = "existiert bereits";
inline constexpr const char* kNotAFileReason = "ist keine Datei";
inline constexpr const char* kNoReaderReason = "wird von keinem Programm gelesen";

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
