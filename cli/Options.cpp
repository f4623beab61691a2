#include "cli/Options.h"

#include <getopt.h>

#include <cstring>
#include <utility>

namespace kerbo::cli {
namespace {

std::string Quoted(const std::string& text)
{
    return "„" + text + "“";
}

// The long options without a short form.
constexpr int kCheck = 256;
constexpr int kTo = 257;
constexpr int kFrom = 258;
constexpr int kPoints = 259;

const option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"force", no_argument, nullptr, 'f'},
    {"check", no_argument, nullptr, kCheck},
    {"to", required_argument, nullptr, kTo},
    {"from", required_argument, nullptr, kFrom},
    {"points", required_argument, nullptr, kPoints},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The option as the user should read it: its short form, or its full long
// name when it was given as a long option (perhaps as a prefix).
std::string NameOf(int value, bool givenLong)
{
    for (const option& o : kLongOptions) {
        if (o.name != nullptr && o.val == value && (givenLong || value > 255))
            return std::string("--") + o.name;
    }
    return std::string("-") + static_cast<char>(value);
}

bool TakesArgument(int value)
{
    for (const option& o : kLongOptions)
        if (o.name != nullptr && o.val == value)
            return o.has_arg != no_argument;
    return false;
}

// What getopt_long refused in `argument` ("--name" or "--name=value").
std::string UnknownLongOption(const std::string& argument)
{
    const std::string name = argument.substr(2, argument.find('=') - 2);
    std::size_t matches = 0;
    for (const option& o : kLongOptions)
        matches += o.name != nullptr && std::strncmp(o.name, name.c_str(), name.size()) == 0;
    if (matches > 1)
        return "Option " + Quoted("--" + name) + " ist mehrdeutig";
    return "unbekannte Option " + Quoted("--" + name);
}

// Which of `values` the argument of --`name` names: the whole word or an
// unambiguous start of it.
template <typename Value, std::size_t N>
Value Choose(const char* name, const std::string& given, const std::pair<const char*, Value> (&values)[N])
{
    const std::pair<const char*, Value>* found = nullptr;
    std::size_t matches = 0;
    for (const auto& value : values) {
        if (given == value.first)
            return value.second;
        if (!given.empty() && std::strncmp(value.first, given.c_str(), given.size()) == 0) {
            found = &value;
            ++matches;
        }
    }
    if (matches == 1)
        return found->second;
    std::string names;
    for (std::size_t i = 0; i < N; ++i)
        names += std::string(i == 0 ? "" : i + 1 == N ? " oder " : ", ") + values[i].first;
    throw UsageError("Option " + Quoted(std::string("--") + name) + ": " + Quoted(given) +
                     (matches > 1 ? " ist mehrdeutig" : " ist ungültig") + " (" + names + ")");
}

constexpr std::pair<const char*, bool> kTargets[] = {{"rte", false}, {"gpx", true}};
constexpr std::pair<const char*, InputKind> kKinds[] = {
    {"list", InputKind::List}, {"gpx", InputKind::Gpx}, {"rte", InputKind::Routes}};
constexpr std::pair<const char*, gpx::PointKind> kPointKinds[] = {{"routes", gpx::PointKind::Route},
                                                                  {"waypoints", gpx::PointKind::Waypoint},
                                                                  {"tracks", gpx::PointKind::Track}};

} // namespace

Options ParseOptions(const std::vector<std::string>& arguments)
{
    // getopt_long reorders its vector, so it gets copies.
    std::vector<std::string> copies{"kerbo-rte"};
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& copy : copies)
        argv.push_back(copy.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    Options options;
    // Our own German messages instead of getopt's, which follow the locale.
    opterr = 0;
    optind = 0; // a fresh scan, also when called more than once
    for (;;) {
        const int previous = optind;
        const int value = getopt_long(argc, argv.data(), ":o:fhV", kLongOptions, nullptr);
        if (value == -1)
            break;
        // The element that getopt_long was reading, to tell long options
        // from short ones in its complaints.
        int at = optind > previous ? optind - 1 : (previous > 0 ? previous : 1);
        if (value == 'o' && at > 1 && optarg == argv[static_cast<std::size_t>(at)])
            --at; // ZIEL came as the next element: the option is the one before

        const std::string element = at < argc ? argv[static_cast<std::size_t>(at)] : "";
        const bool givenLong = element.starts_with("--");
        switch (value) {
        case 'o':
            if (*optarg == '\0')
                throw UsageError("Option " + Quoted(NameOf('o', givenLong)) + ": ZIEL darf nicht leer sein");
            options.output = optarg;
            break;
        case 'f':
            options.force = true;
            break;
        case kCheck:
            options.check = true;
            break;
        case kTo:
            options.toGpx = Choose("to", optarg, kTargets);
            break;
        case kFrom:
            options.from = Choose("from", optarg, kKinds);
            break;
        case kPoints:
            options.points = Choose("points", optarg, kPointKinds);
            break;
        case 'h':
            options.help = true;
            break;
        case 'V':
            options.version = true;
            break;
        case ':':
            // The BSD getopt_long of MinGW reports "--force=ja" here too,
            // where glibc's takes the default branch.
            if (givenLong && !TakesArgument(optopt))
                throw UsageError("Option " + Quoted(NameOf(optopt, true)) + " erlaubt kein Argument");
            throw UsageError("Option " + Quoted(NameOf(optopt, givenLong)) +
                             (optopt == 'o' ? " braucht ein ZIEL" : " braucht ein Argument"));
        default:
            if (givenLong && optopt != 0)
                throw UsageError("Option " + Quoted(NameOf(optopt, true)) + " erlaubt kein Argument");
            if (givenLong)
                throw UsageError(UnknownLongOption(element));
            throw UsageError("unbekannte Option " + Quoted(std::string("-") + static_cast<char>(optopt)));
        }
    }
    for (int i = optind; i < argc; ++i)
        options.files.emplace_back(argv[static_cast<std::size_t>(i)]);

    if (options.help || options.version)
        return options;
    if (options.files.empty())
        throw UsageError("keine DATEI angegeben");
    if (options.output && options.files.size() != 1)
        throw UsageError("-o/--output verlangt genau eine DATEI");
    return options;
}

} // namespace kerbo::cli
