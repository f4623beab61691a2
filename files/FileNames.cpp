/*
 * Splits paths into folder and file name and swaps extensions by scanning back from the end with
 * the chosen style's separators.
 */
#include "files/FileNames.h"

namespace kerbo {
namespace {

bool IsSeparator(char c, PathStyle style)
{
    // The colon counts on Windows, so "C:tour.gpx" splits into "C:" and "tour.gpx".
    if (style == PathStyle::Windows)
        return c == '\\' || c == '/' || c == ':';
    return c == '/';
}

} // namespace

std::string FileNamePart(std::string_view path, PathStyle style)
{
    std::size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1], style))
        --start;
    return std::string(path.substr(start));
}

std::string FolderPart(std::string_view path, PathStyle style)
{
    return std::string(path.substr(0, path.size() - FileNamePart(path, style).size()));
}

std::string ReplaceExtension(std::string_view name, std::string_view extension, PathStyle style)
{
    std::size_t end = name.size();
    // A separator met before any dot stops the scan, so "v1.2/tour" keeps its folder's dot and
    // gets the extension appended, while "a.tar.gz" loses only ".gz".
    for (std::size_t i = name.size(); i > 0; --i) {
        const char c = name[i - 1];
        if (c == '.') {
            end = i - 1;
            break;
        }
        if (IsSeparator(c, style))
            break;
    }
    std::string result(name.substr(0, end));
    result.append(extension);
    return result;
}

std::string ProposedRouteName(std::string_view sourceFileName, PathStyle style)
{
    // "maps/tour.gpx" is offered as "tour".
    return ReplaceExtension(FileNamePart(sourceFileName, style), "", style);
}

std::string RouteFileName(std::string_view name, PathStyle style)
{
    return ReplaceExtension(name, ".rte", style);
}

} // namespace kerbo
