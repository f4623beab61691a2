#include "files/WindowsText.h"

#include <windows.h>

namespace kerbo {

std::wstring ToWide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    // A failed sizing call returns 0, so the result is then empty rather than sized from a
    // negative count.
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::string ToUtf8(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = ::WideCharToMultiByte(
        CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(
            CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

namespace {

// GetFullPathNameW, which itself takes names of any length.
std::wstring FullPathName(const std::wstring& name)
{
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD used =
            ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (used == 0)
            return {};
        if (used < full.size()) {
            full.resize(used);
            return full;
        }
        // Example: a 300-character path against the 260-character buffer returns 301; the buffer
        // grows to 301, and the next call returns 300, which fits.
        full.resize(used); // too small: `used` counts the final NUL too
    }
}

} // namespace

std::wstring SystemName(std::string_view path)
{
    const std::wstring wide = ToWide(path);
    static constexpr std::wstring_view kPrefixed = LR"(\\?\)";
    static constexpr std::wstring_view kDevice = LR"(\\.\)";
    // Already in the system's own form: taken as it stands, as Windows does.
    if (wide.empty() || wide.starts_with(kPrefixed) || wide.starts_with(kDevice))
        return wide;
    std::wstring full = FullPathName(wide);
    // Where no full name can be made, the path goes on unchanged; a full name already in system
    // form is not prefixed twice.
    if (full.empty() || full.starts_with(kPrefixed) || full.starts_with(kDevice))
        return full.empty() ? wide : full;
    // A server's share, \\server\share\...: \\?\UNC\server\share\...
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return std::wstring(kPrefixed) + full;
}

} // namespace kerbo
