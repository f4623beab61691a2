/*
 * Runs a program as a child process on Windows with its standard input, output and error bound to
 * files or to the console, waits for it to end, and returns its exit code. RunProgram opens the
 * three stream handles first, each inheritable and owned by a Handle that closes it when the
 * function leaves. It then builds a command line from the absolute program path and the UTF-8
 * arguments, each widened by Wide and quoted by Quoted. CreateProcessW runs with handle
 * inheritance on, so the child takes those handles. Any failing Windows call throws
 * std::system_error through Fail.
 */
#include "RunProgram.h"

#include <system_error>
#include <windows.h>

namespace kerbo::testing {
namespace {

// Converts in two passes: the first call only asks for the size in wide characters, the second
// fills a string of exactly that size. An empty string returns at once without calling the API.
std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size = ::MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// One argument as the C runtime's command-line parser takes it apart again:
// quotes around it, and backslashes doubled only where a quote follows them.
std::wstring Quoted(const std::wstring& argument)
{
    // An argument with no blank, tab, newline, vertical tab or quote passes bare; an empty one is
    // still quoted, or the parser would drop it.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, the run of backslashes is doubled and one more escapes the quote itself:
        // a\"b becomes "a\\\"b". Before any other character the run stands as it is.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

// Owns one HANDLE and closes it at the end of its scope; copying is deleted so each handle is
// closed once. Neither INVALID_HANDLE_VALUE nor null is closed.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr)
            ::CloseHandle(handle_);
    }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Must be called straight after the failing call, before anything else can change GetLastError.
[[noreturn]] void Fail(const std::string& what)
{
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

// A handle the child inherits, shared as a shell's redirection shares it.
HANDLE OpenStream(const std::filesystem::path& path, DWORD access, DWORD disposition)
{
    // bInheritHandle TRUE is what lets CreateProcessW, called with inheritance on, hand this
    // handle to the child.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE handle = ::CreateFileW(path.c_str(),
                                        access,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        &inherited,
                                        disposition,
                                        FILE_ATTRIBUTE_NORMAL,
                                        nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        Fail("CreateFileW " + path.string());
    return handle;
}

// The console's screen, as a shell's child writes to it.
HANDLE OpenConsole()
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // CONOUT$ opens the console's active screen buffer even when the test's own output is
    // redirected.
    const HANDLE handle = ::CreateFileW(L"CONOUT$",
                                        GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inherited,
                                        OPEN_EXISTING,
                                        0,
                                        nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        Fail("CreateFileW CONOUT$");
    return handle;
}

} // namespace

int RunProgram(const Launch& launch)
{
    // Standard input always comes from launch.in, which must already exist.
    const Handle in(OpenStream(launch.in, GENERIC_READ, OPEN_EXISTING));
    // An empty path means the console. With appendOut, FILE_APPEND_DATA without GENERIC_WRITE
    // makes every write land at the end of the file, and OPEN_ALWAYS creates a missing file;
    // otherwise the file is created or truncated.
    const Handle out(
        launch.out.empty() ? OpenConsole()
        : launch.appendOut
            ? OpenStream(launch.out, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, OPEN_ALWAYS)
            : OpenStream(launch.out, GENERIC_WRITE, CREATE_ALWAYS));
    const Handle err(launch.err.empty() ? OpenConsole()
                                        : OpenStream(launch.err, GENERIC_WRITE, CREATE_ALWAYS));

    // The same absolute path is both the image to run and the first word of the command line.
    const std::wstring program = std::filesystem::absolute(launch.program).make_preferred().wstring();
    std::wstring commandLine = Quoted(program);
    for (const std::string& argument : launch.arguments)
        commandLine += L' ' + Quoted(Wide(argument));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the child would ignore the three handles below.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.Get();
    startup.hStdOutput = out.Get();
    startup.hStdError = err.Get();
    PROCESS_INFORMATION process{};
    const std::wstring folder = std::filesystem::absolute(launch.folder).wstring();
    // DETACHED_PROCESS gives the child no console when launch.console is false; the working folder
    // is made absolute first.
    if (!::CreateProcessW(program.c_str(),
                          commandLine.data(),
                          nullptr,
                          nullptr,
                          TRUE,
                          launch.console ? 0 : DETACHED_PROCESS,
                          nullptr,
                          folder.c_str(),
                          &startup,
                          &process))
        Fail("CreateProcessW");
    // Wrapped at once so both handles are closed even if the wait below throws.
    const Handle thread(process.hThread);
    const Handle child(process.hProcess);
    DWORD status = 0;
    // Waits with no timeout, so a child that never ends holds the test.
    if (::WaitForSingleObject(child.Get(), INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(child.Get(), &status))
        Fail("WaitForSingleObject");
    // The DWORD is cast to int, so a code with the top bit set comes back negative.
    return static_cast<int>(status);
}

} // namespace kerbo::testing
