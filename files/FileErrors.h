#pragma once

#include "conversion/Error.h"

#include <string>

namespace kerbo {

// A file cannot be opened for loading.
class EFOpenError : public Error {
public:
    explicit EFOpenError(const std::string& message) : Error("EFOpenError", message) {}
};

// A file cannot be created (or replaced) for saving.
class EFCreateError : public Error {
public:
    explicit EFCreateError(const std::string& message) : Error("EFCreateError", message) {}
};

// An opened file cannot be read whole, or is too large to be read at all.
class EReadError : public Error {
public:
    explicit EReadError(const std::string& message) : Error("EReadError", message) {}
};

// Writing, flushing or putting the written file in place failed.
class EWriteError : public Error {
public:
    explicit EWriteError(const std::string& message) : Error("EWriteError", message) {}
};

inline constexpr const char* kWriteErrorMessage = "Stream-Write-Fehler";

// The messages with the path as the user gave it.
std::string OpenErrorMessage(const std::string& path);   // Datei %s kann nicht geöffnet werden
std::string CreateErrorMessage(const std::string& path); // Datei %s kann nicht erstellt werden
std::string ReadErrorMessage(const std::string& path);   // Datei %s kann nicht gelesen werden
std::string TooLargeMessage(const std::string& path);    // Datei %s ist zu groß

} // namespace kerbo
