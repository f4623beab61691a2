#include "cli/ConvertFile.h"

#include "cli/Delivery.h"
#include "cli/ListToRoutes.h"
#include "cli/ShownName.h"
#include "cli/Source.h"
#include "gpx/GpxConversion.h"
#include "gpx/GpxWriter.h"
#include "files/FileNames.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"
#include "files/ScratchFile.h"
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

constexpr const char* kCreator = "kerbo-rte " KERBO_VERSION;

// "/dev/stdout" and the other names of descriptor 1 are standard output
// whatever it holds: written as it is, never replaced or truncated.
bool IsStandardOutput(const std::string& target)
{
    return target == "-" || target == "/dev/stdout" || target == "/dev/fd/1" || target == "/proc/self/fd/1";
}

// The notes of one DATEI as kerbo-rte writes them, "DATEI:ZEILE: Meldung",
// gathered and written in pieces of some size, the last when the DATEI is
// done, before anything said of the DATEI as a whole.
class StreamNotes : public Notes {
public:
    StreamNotes(std::string_view name, std::ostream& to) : text_(name), to_(to) {}
    StreamNotes(const StreamNotes&) = delete;
    StreamNotes& operator=(const StreamNotes&) = delete;
    ~StreamNotes() override { Flush(); }

    void Add(std::uint64_t line, std::string_view text) override
    {
        text_.Add(line, text);
        if (text_.Text().size() >= kPiece)
            Flush();
    }

private:
    void Flush()
    {
        to_.write(text_.Text().data(), static_cast<std::streamsize>(text_.Text().size()));
        to_.flush();
        text_.Clear();
    }

    static constexpr std::size_t kPiece = std::size_t{64} << 10;
    NoteText text_;
    std::ostream& to_;
};

Converted RunConversion(InputKind kind, gpx::Conversion& c)
{
    switch (kind) {
    case InputKind::List:
        return c.options.toGpx ? gpx::ListToGpx(c) : ListToRoutes(c.source, c.out, c.notes, c.options.check);
    case InputKind::Routes:
        return gpx::RoutesToGpx(c);
    case InputKind::Gpx:
        break;
    }
    return gpx::FromGpx(c);
}

// A DATEI that is not written for a fault has told the fault already; one
// that is not written for want of points, with nothing told, needs an error.
void ThrowIfNoPointsNorFaults(const Converted& converted, const InputFile& in)
{
    if (converted.faults == 0 && converted.points == 0)
        throw EConvertError(ShownName(in.Name()) + ": keine Wegpunkte gefunden");
}

// Whether `target` is where --to=gpx writes `input` by default, the GPX file
// beside it with its stem: often the device's own GPX the input came from,
// which --force alone would replace with a bare route.
bool IsGpxNamesake(const std::string& target, const std::string& input)
{
    return !input.empty() && input != "-" && target == ReplaceExtension(input, ".gpx");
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
    if (input == "-" && StandardStreamClosed(kStandardInputFd))
        throw EConvertError(std::string(kStandardInput) + " ist geschlossen");
    if (input == "-")
        in.emplace(kStandardInputFd, kStandardInput);
    else
        in.emplace(input);
    const std::string target = TargetOf(input, options);
    const bool toStandardOutput = IsStandardOutput(target);
    // What must wait goes to the disk the text goes to: beside the target,
    // or for standard output into the temporary folder.
    const std::string stagingFolder = toStandardOutput ? TemporaryFolder() : FolderPart(target);
    Source source(*in, kBlockSize, stagingFolder);
    const InputKind kind = options.from ? *options.from : source.Sniff();
    if (kind == InputKind::Routes && !options.toGpx)
        throw EConvertError(ShownName(in->Name()) + ": ist bereits eine Routendatei");

    const std::string shownTarget = toStandardOutput ? kStandardOutput : ShownName(target);
    // The file found at the target, as it was opened, before a byte goes to
    // it: never the list itself, nor what an earlier DATEI of this run wrote.
    const auto refuseSameFile = [&](const FileIdentity& file) {
        if (in->IsRegular() && file == in->Identity())
            throw EConvertError(shownTarget + ": ist dieselbe Datei wie die Liste " + ShownName(in->Name()) +
                                " und wird nicht überschrieben");
    };
    const auto check = [&](const FileIdentity& file) {
        refuseSameFile(file);
        if (const std::string* earlier = written.InputOf(file))
            throw EConvertError(shownTarget + ": schon in diesem Lauf für " + ShownName(*earlier) +
                                " geschrieben und wird nicht überschrieben");
    };

    std::optional<OutputFile> out;
    if (toStandardOutput) {
        if (StandardStreamClosed(kStandardOutputFd))
            throw EConvertError(std::string(kStandardOutput) + " ist geschlossen");
        out.emplace(kStandardOutputFd, kStandardOutput);
        if (const std::optional<FileIdentity> file = out->Identity())
            refuseSameFile(*file);
        WidenPipe(kStandardOutputFd);
    } else {
        out.emplace(
            target, options.force ? OutputFile::IfExists::Replace : OutputFile::IfExists::Refuse, check);
    }

    // Route text of a list is written whatever --check finds; everything
    // else only when the whole file is good. A target that takes bytes as
    // they come cannot take them back, so its text is held until the end:
    // writing the text aside costs a fraction of a second reading, which for
    // GPX is a second parse.
    const bool listToRoutes = kind == InputKind::List && !options.toGpx;
    const bool allOrNothing = !listToRoutes;
    gpx::GpxOptions gpxOptions;
    gpxOptions.points = options.points;
    gpxOptions.toGpx = options.toGpx;
    gpxOptions.check = options.check;
    gpxOptions.creator = kCreator;
    if (input != "-")
        gpxOptions.routeName = gpx::RouteName(ProposedRouteName(input));
    gpxOptions.stagingFolder = stagingFolder;
    Delivery delivery(*out, allOrNothing && out->WritesDirectly(), stagingFolder);
    Converted converted;
    {
        StreamNotes notes(ShownName(in->Name()),
                          diagnostics); // standard input by the name every message gives it
        gpx::Conversion conversion{source, delivery, notes, gpxOptions};
        converted = RunConversion(kind, conversion);
    }
    if ((converted.faults > 0 && allOrNothing) || converted.points == 0) {
        ThrowIfNoPointsNorFaults(converted, *in);
        return false;
    }
    delivery.Commit();
    if (!toStandardOutput && !out->WritesDirectly()) {
        if (const std::optional<FileIdentity> file = out->Identity())
            written.Add(*file, input);
    }
    return converted.faults == 0;
}

std::string FailureMessage(std::exception_ptr failure, const std::string& input)
{
    try {
        std::rethrow_exception(failure);
    } catch (const EFileExists& exists) {
        const std::string elsewhere =
            IsGpxNamesake(exists.Path(), input) ? ", -o NAME schreibt in eine andere Datei" : "";
        return "Datei " + ShownName(exists.Path()) + " existiert bereits (--force ersetzt sie" + elsewhere +
               ")";
    } catch (const EReadError& error) {
        // As the window says it, and why.
        return ReadErrorMessage(ShownName(error.Path())) + " (" + error.Reason() + ")";
    } catch (const FileError& error) {
        return ShownName(error.Path()) + ": " + error.Reason();
    } catch (...) {
        return Describe(std::current_exception()).message;
    }
}

} // namespace kerbo::cli
