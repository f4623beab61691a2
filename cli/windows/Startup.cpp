#include "cli/Startup.h"

#include "files/FileErrors.h"
#include "files/OutputFile.h"
#include "files/StandardStreams.h"
#include "files/WindowsText.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <shellapi.h>
#include <streambuf>
#include <windows.h>

namespace kerbo::cli {
namespace {

bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

// The length of `text` without a UTF-8 character cut off at its end.
std::size_t WholeCharacters(std::string_view text)
{
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? text.size() - back : text.size();
    }
    return text.size();
}

bool WriteConsole(HANDLE console, std::string_view utf8)
{
    const std::wstring wide = ToWide(utf8);
    std::wstring_view rest(wide);
    while (!rest.empty()) {
        DWORD written = 0;
        const DWORD count = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
        if (!::WriteConsoleW(console, rest.data(), count, &written, nullptr) || written == 0)
            return false;
        rest.remove_prefix(written);
    }
    return true;
}

// Messages for a console go to it as characters (WriteConsoleW), so that it
// shows the umlauts whatever its code page, and the code page stays as the
// user set it, also when the program is ended by Ctrl+C.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        pending_ += traits_type::to_char_type(c);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        pending_.append(text, static_cast<std::size_t>(count));
        return count;
    }
    int sync() override
    {
        const std::size_t whole = WholeCharacters(pending_);
        const bool written = WriteConsole(console_, std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        return written ? 0 : -1;
    }

private:
    HANDLE console_;
    std::string pending_;
};

} // namespace

// Route text is bytes: no CR LF doubling on standard input and output.
// Standard error stays text (LF written as CR LF), in UTF-8 for files and
// pipes, as characters for a console.
void PrepareStandardStreams()
{
    HoldClosedStandardStreams();
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    // Never destroyed: std::cerr is flushed once more after every static
    // object of ours has gone.
    if (IsConsole(error))
        std::cerr.rdbuf(new ConsoleBuffer(error));
}

// From the wide command line: names with characters outside the ANSI code
// page arrive whole.
std::vector<std::string> Arguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(ToUtf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void ShowText(std::string_view text)
{
    constexpr const char* kName = "Standardausgabe";
    std::string lines;
    for (const char c : text) {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (IsConsole(out)) {
        if (!WriteConsole(out, lines))
            throw EWriteError(kName, ReasonForSystemError(::GetLastError()));
        return;
    }
    OutputFile file(kStandardOutputFd, kName);
    file.Write(lines);
    file.Commit();
}

} // namespace kerbo::cli
