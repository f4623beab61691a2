#include "cli/ConvertFile.h"

#include "cli/Check.h"
#include "conversion/BufferLineList.h"
#include "conversion/Convert.h"
#include "files/FileNames.h"
#include "files/TextFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kerbo::cli {

std::string TargetOf(const std::string& input, const Options& options)
{
    if (options.output)
        return *options.output;
    return input == "-" ? "-" : RouteFileName(input);
}

bool ConvertFile(const std::string& input, const Options& options, std::ostream& diagnostics)
{
    const std::string target = TargetOf(input, options);
    // Only a file is replaced; a FIFO or a device is written to.
    struct stat info {};
    if (target != "-" && !options.force && ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        throw EConvertError("Datei " + target + " existiert bereits (--force ersetzt sie)");

    BufferLineList routes;
    bool clean = true;
    {
        // The list goes before the route text is written.
        BufferLineList waypoints;
        if (input == "-")
            LoadTextFile(waypoints, STDIN_FILENO, input);
        else
            LoadTextFile(waypoints, input);
        if (!Convert(waypoints, routes))
            throw EConvertError(input + ": keine Wegpunkte gefunden");
        if (options.check)
            clean = CheckWaypoints(waypoints, input, diagnostics) == 0;
    }
    if (target == "-")
        SaveTextFile(routes, STDOUT_FILENO);
    else
        SaveTextFile(routes, target);
    return clean;
}

} // namespace kerbo::cli
