#pragma once

#include <string>
#include <string_view>

namespace kerbo {

// Which characters separate the parts of a path: on POSIX "/" alone, on
// Windows "\", "/" and ":".
enum class PathStyle { Posix, Windows };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// Everything after the last separator; the whole path without one.
std::string FileNamePart(std::string_view path, PathStyle style = kNativePathStyle);

// Everything up to and with the last separator; empty without one (the
// current folder).
std::string FolderPart(std::string_view path, PathStyle style = kNativePathStyle);

// `name` with its extension (from its last "." behind the last separator)
// replaced by `extension`, or with `extension` appended when it has none.
std::string ReplaceExtension(std::string_view name, std::string_view extension,
                             PathStyle style = kNativePathStyle);

// The name Save offers for a list: its file name without folder and extension.
std::string ProposedRouteName(std::string_view sourceFileName, PathStyle style = kNativePathStyle);

// The name Save writes to: `name` with the extension ".rte".
std::string RouteFileName(std::string_view name, PathStyle style = kNativePathStyle);

} // namespace kerbo
