#include "cli/ConvertFile.h"

#include "cli/Check.h"
#include "conversion/RouteStream.h"
#include "files/FileKind.h"
#include "files/FileNames.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"
#include "files/StandardStreams.h"

#include <memory>
#include <optional>

namespace kerbo::cli {
namespace {

// Large enough that reading and writing cost little per byte, small enough
// to stay in the cache between being read, converted and written.
constexpr std::size_t kBlockSize = std::size_t{128} << 10;

constexpr const char* kStandardInput = "Standardeingabe";
constexpr const char* kStandardOutput = "Standardausgabe";

// "/dev/stdout" is standard output whatever it points to: written as it is,
// never replaced or truncated.
bool IsStandardOutput(const std::string& target)
{
    return target == "-" || target == "/dev/stdout";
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
    return input == "-" ? "-" : RouteFileName(input);
}

bool ConvertFile(const std::string& input, const Options& options, std::ostream& diagnostics,
                 WrittenTargets& written)
{
    // The list first: a missing list is reported as missing, whatever the target.
    std::optional<InputFile> in;
    if (input == "-")
        in.emplace(kStandardInputFd, kStandardInput);
    else
        in.emplace(input);

    const std::string target = TargetOf(input, options);
    const bool toStandardOutput = IsStandardOutput(target);
    const std::string shownTarget = toStandardOutput ? kStandardOutput : target;
    const std::optional<FileIdentity> targetFile =
        toStandardOutput ? DescriptorIdentity(kStandardOutputFd) : TargetIdentity(target);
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
        out.emplace(kStandardOutputFd, kStandardOutput);
        WidenPipe(kStandardOutputFd);
    } else
        out.emplace(target, options.force);

    RouteStream stream;
    const std::unique_ptr<char[]> block(new char[kBlockSize]);
    std::string notes;
    std::size_t problems = 0;
    const auto check = [&](const StoredLine& line, bool converted) {
        problems += CheckLine(line, converted, input, notes);
    };
    // Route text goes out only once there is some, so a list without
    // waypoints writes nothing, not even to standard output.
    const auto passOn = [&] {
        if (!stream.Routes().empty())
            out->Write(stream.Routes());
        stream.ClearRoutes();
        diagnostics.write(notes.data(), static_cast<std::streamsize>(notes.size()));
        notes.clear();
    };
    for (;;) {
        const std::size_t size = in->Read(block.get(), kBlockSize);
        if (size == 0)
            break;
        if (options.check)
            stream.Feed(std::string_view(block.get(), size), check);
        else
            stream.Feed(std::string_view(block.get(), size));
        passOn();
        // What follows a NUL is no part of the list. A file need not be read
        // further; a pipe is, so that its writer is not cut off.
        if (stream.Ended() && in->IsRegular())
            break;
    }
    if (options.check)
        stream.End(check);
    else
        stream.End();
    passOn();
    diagnostics.flush();

    if (stream.RouteLines() == 0)
        throw EConvertError(in->Name() + ": keine Wegpunkte gefunden");
    out->Commit();
    if (!toStandardOutput && IsRegularFile(target)) {
        if (const std::optional<FileIdentity> file = TargetIdentity(target))
            written.Add(*file, input);
    }
    return problems == 0;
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
