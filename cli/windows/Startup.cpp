#include "cli/Startup.h"

#include "files/FileErrors.h"
#include "files/OutputFile.h"
#include "files/StandardStreams.h"
#include "files/WindowsText.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <io.h>
#include <iostream>
#include <streambuf>
#include <utility>
// windows.h first: shellapi.h builds on it.
#include <windows.h>
#include <shellapi.h>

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

// The code page of messages for a pipe or a file. With a console, its output
// code page: cmd's own commands, more, type and find read bytes in it, and
// PowerShell reads a program's output so. Without one (started by a program
// with its own pipes), UTF-8.
UINT MessageCodePage()
{
    const UINT console = ::GetConsoleOutputCP();
    return console != 0 ? console : CP_UTF8;
}

// `utf8` in `codePage`. A character the page lacks becomes what Windows'
// own conversion makes of it, as cmd's commands write it: its best fit
// where the page has one („ a '"' in code page 850), else the page's
// default character. A page the system cannot convert into keeps UTF-8.
std::string InCodePage(std::string_view utf8, UINT codePage)
{
    if (codePage == CP_UTF8 || utf8.empty())
        return std::string(utf8);
    const std::wstring wide = ToWide(utf8);
    const int length = static_cast<int>(wide.size());
    const int size = ::WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string(utf8);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// Gathers UTF-8 and hands it on in whole characters at each flush, which
// std::cerr makes after every output operation.
class WholeCharacterBuffer : public std::streambuf {
public:
    using Deliver = std::function<bool(std::string_view)>;
    explicit WholeCharacterBuffer(Deliver deliver) : deliver_(std::move(deliver)) {}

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
        const bool delivered = deliver_(std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        return delivered ? 0 : -1;
    }

private:
    Deliver deliver_;
    std::string pending_;
};

} // namespace

// Route text is bytes: no CR LF doubling on standard input and output.
// Standard error stays text (LF written as CR LF). Messages for a console go
// to it as characters (WriteConsoleW), so that it shows the umlauts whatever
// its code page, and the code page stays as the user set it, also when the
// program is ended by Ctrl+C; for files and pipes they are bytes in the
// message code page.
void PrepareStandardStreams()
{
    HoldClosedStandardStreams();
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    // Never destroyed: std::cerr is flushed once more after every static
    // object of ours has gone.
    if (IsConsole(error)) {
        std::cerr.rdbuf(
            new WholeCharacterBuffer([error](std::string_view text) { return WriteConsole(error, text); }));
        return;
    }
    const UINT codePage = MessageCodePage();
    if (codePage == CP_UTF8)
        return;
    std::streambuf* const file = std::cerr.rdbuf();
    std::cerr.rdbuf(new WholeCharacterBuffer([file, codePage](std::string_view text) {
        const std::string bytes = InCodePage(text, codePage);
        const auto size = static_cast<std::streamsize>(bytes.size());
        return file->sputn(bytes.data(), size) == size && file->pubsync() == 0;
    }));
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
    file.Write(InCodePage(lines, MessageCodePage()));
    file.Commit();
}

} // namespace kerbo::cli
