#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace kerbo {

// Every failure the program reports to the user is an Error: its message is
// the German text the user sees, its kind the name shown when start-up fails.
class Error : public std::runtime_error {
public:
    Error(std::string kind, const std::string& message) : std::runtime_error(message), kind_(std::move(kind))
    {
    }

    const std::string& Kind() const noexcept { return kind_; }

private:
    std::string kind_;
};

// A text area that cannot hold a text refuses it with this error.
class EInvalidOperation : public Error {
public:
    explicit EInvalidOperation(const std::string& message) : Error("EInvalidOperation", message) {}
};

// An input that cannot be converted: no points in it, points with faults,
// a GPX file the reader refuses.
class EConvertError : public Error {
public:
    explicit EConvertError(const std::string& message) : Error("EConvertError", message) {}
};

inline constexpr const char* kTextTooLargeMessage = "Text überschreitet Memo-Kapazität";

// What a failure tells the user: the kind named when start-up fails and the
// message. The window's error display and kerbo-rte both show exceptions
// through this one translation.
struct Failure {
    std::string kind;
    std::string message;
};

// Any exception at all: an Error as it is, running out of memory as
// "EOutOfMemory: Zu wenig Arbeitsspeicher", any other exception by its text.
Failure Describe(std::exception_ptr failure);

} // namespace kerbo
