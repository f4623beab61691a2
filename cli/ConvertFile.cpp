#include "cli/ConvertFile.h"

#include "cli/Conversions.h"
#include "cli/Source.h"
#include "gpx/GpxReader.h"
#include "gpx/GpxWriter.h"
#include "files/FileNames.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"

#include <memory>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include "files/WindowsText.h"

#include <windows.h>
#ifndef STDIN_FILENO
#define STDIN_FILENO 0
#define STDOUT_FILENO 1
#endif
#else
#include <unistd.h>
#endif

namespace kerbo::cli {
namespace {

// Large enough that reading and writing cost little per byte, small enough
// to stay in the cache between being read, converted and written.
constexpr std::size_t kBlockSize = std::size_t{128} << 10;

constexpr int kPipeSize = 1 << 20;

constexpr const char* kStandardInput = "Standardeingabe";
constexpr const char* kStandardOutput = "Standardausgabe";

// "/dev/stdout" is standard output whatever it points to: written as it is,
// never replaced or truncated.
bool IsStandardOutput(const std::string& target)
{
    return target == "-" || target == "/dev/stdout";
}

// A pipe that holds more makes fewer turns between writer and reader; a
// request the system refuses costs nothing.
void WidenPipe([[maybe_unused]] int fd)
{
#if defined(F_SETPIPE_SZ)
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode))
        ::fcntl(fd, F_SETPIPE_SZ, kPipeSize);
#endif
}

bool IsRegularFile(const std::string& path)
{
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesW(ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
#else
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
#endif
}

} // namespace

const std::string* WrittenTargets::InputOf(const FileIdentity& file) const
{
    for (const Written& w : written_) {
        if (w.file == file)
            return &w.input;
    }
    return nullptr;
}

std::string TargetOf(const std::string& input, const Options& options)
{
    if (options.output)
        return *options.output;
    if (input == "-")
        return "-";
    return options.toGpx ? ReplaceExtension(input, ".gpx") : RouteFileName(input);
}

bool ConvertFile(const std::string& input, const Options& options, std::ostream& diagnostics,
                 WrittenTargets& written)
{
    // The input first: a missing file is reported as missing, whatever the
    // target, and a route file as one before its name is taken as a target.
    std::optional<InputFile> in;
    if (input == "-")
        in.emplace(STDIN_FILENO, kStandardInput);
    else
        in.emplace(input);
    Source source(*in, kBlockSize);
    const InputKind kind = options.from ? *options.from : source.Sniff();
    if (kind == InputKind::Routes && !options.toGpx)
        throw EConvertError(in->Name() + ": ist bereits eine Routendatei");

    const std::string target = TargetOf(input, options);
    const bool toStandardOutput = IsStandardOutput(target);
    const std::string shownTarget = toStandardOutput ? kStandardOutput : target;
    const std::optional<FileIdentity> targetFile =
        toStandardOutput ? DescriptorIdentity(STDOUT_FILENO) : TargetIdentity(target);
    if (targetFile && in->IsRegular() && *targetFile == in->Identity())
        throw EConvertError(shownTarget + ": ist dieselbe Datei wie die Liste " + in->Name() +
                            " und wird nicht überschrieben");
    if (targetFile && !toStandardOutput) {
        if (const std::string* earlier = written.InputOf(*targetFile))
            throw EConvertError(target + ": schon in diesem Lauf für " + *earlier +
                                " geschrieben und wird nicht überschrieben");
    }

    std::optional<OutputFile> out;
    if (toStandardOutput) {
        out.emplace(STDOUT_FILENO, kStandardOutput);
        WidenPipe(STDOUT_FILENO);
    } else
        out.emplace(target, options.force);

    // Route text of a list is written whatever --check finds; everything
    // else is written only when the whole file is good.
    const bool listToRoutes = kind == InputKind::List && !options.toGpx;
    Delivery delivery(*out, !listToRoutes);
    Conversion conversion{source,
                          delivery,
                          options,
                          input,
                          input == "-" ? std::string() : gpx::RouteName(ProposedRouteName(input)),
                          diagnostics};
    Converted converted;
    try {
        switch (kind) {
        case InputKind::List:
            converted = options.toGpx ? ListToGpx(conversion) : ListToRoutes(conversion);
            break;
        case InputKind::Routes:
            converted = RoutesToGpx(conversion);
            break;
        case InputKind::Gpx:
            converted = FromGpx(conversion);
            break;
        }
    } catch (const gpx::GpxSyntaxError& error) {
        // In the form of the notes: the file and line where the fault lies.
        diagnostics << input << ':' << error.Line() << ": kein gültiges GPX (" << error.what() << ")\n";
        diagnostics.flush();
        return false;
    }
    diagnostics.flush();

    if (converted.faults > 0 && !listToRoutes)
        return false;
    if (converted.points == 0)
        throw EConvertError(in->Name() + ": keine Wegpunkte gefunden");
    delivery.Commit();
    if (!toStandardOutput && IsRegularFile(target)) {
        if (const std::optional<FileIdentity> file = TargetIdentity(target))
            written.Add(*file, input);
    }
    return converted.faults == 0;
}

std::string FailureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const EFileExists& exists) {
        return "Datei " + exists.Path() + " existiert bereits (--force ersetzt sie)";
    } catch (const FileError& error) {
        return error.Path() + ": " + error.Reason();
    } catch (...) {
        return Describe(std::current_exception()).message;
    }
}

} // namespace kerbo::cli
