#include "cli/Options.h"

namespace kerbo::cli {
namespace {

std::string Quoted(const std::string& text)
{
    return "„" + text + "“";
}

} // namespace

Options ParseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            options.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            const std::string name = argument.substr(0, equals);
            const bool hasValue = equals != std::string::npos;
            if (name == "--output") {
                if (hasValue)
                    options.output = argument.substr(equals + 1);
                else if (i + 1 < arguments.size())
                    options.output = arguments[++i];
                else
                    throw UsageError("Option " + Quoted(name) + " braucht ein ZIEL");
                continue;
            }
            bool* flag = name == "--force"     ? &options.force
                         : name == "--check"   ? &options.check
                         : name == "--help"    ? &options.help
                         : name == "--version" ? &options.version
                                               : nullptr;
            if (!flag)
                throw UsageError("unbekannte Option " + Quoted(name));
            if (hasValue)
                throw UsageError("Option " + Quoted(name) + " erlaubt kein Argument");
            *flag = true;
        } else {
            for (std::size_t k = 1; k < argument.size(); ++k) {
                const char letter = argument[k];
                if (letter == 'o') {
                    if (k + 1 < argument.size())
                        options.output = argument.substr(k + 1);
                    else if (i + 1 < arguments.size())
                        options.output = arguments[++i];
                    else
                        throw UsageError("Option " + Quoted("-o") + " braucht ein ZIEL");
                    break;
                }
                bool* flag = letter == 'f'   ? &options.force
                             : letter == 'h' ? &options.help
                             : letter == 'V' ? &options.version
                                             : nullptr;
                if (!flag)
                    throw UsageError("unbekannte Option " + Quoted(std::string("-") + letter));
                *flag = true;
            }
        }
    }
    if (options.help || options.version)
        return options;
    if (options.files.empty())
        throw UsageError("keine DATEI angegeben");
    if (options.output && options.files.size() != 1)
        throw UsageError("-o/--output verlangt genau eine DATEI");
    return options;
}

const char* HelpText()
{
    return "Aufruf: kerbo-rte [OPTION]... [DATEI]...\n"
           "Wandelt Wegpunktlisten (Breite, Tabulator, Länge, mit Dezimalkomma; die\n"
           "erste Zeile ist die Überschrift) in Routendateien für MN|4 (.rte) um.\n"
           "\n"
           "Jede DATEI wird in eine Datei daneben umgewandelt: liste.txt ergibt liste.rte.\n"
           "Ist DATEI „-“, liest kerbo-rte die Standardeingabe und schreibt, ohne -o,\n"
           "auf die Standardausgabe.\n"
           "\n"
           "  -o, --output=ZIEL  bei genau einer DATEI nach ZIEL schreiben\n"
           "                     („-“ ist die Standardausgabe)\n"
           "  -f, --force        vorhandene Zieldateien ersetzen\n"
           "      --check        Breite (-90 bis 90) und Länge (-180 bis 180) jeder\n"
           "                     umgewandelten Zeile prüfen; Befunde als\n"
           "                     DATEI:ZEILE: Meldung auf der Standardfehlerausgabe\n"
           "  -h, --help         diese Hilfe anzeigen und beenden\n"
           "  -V, --version      die Version anzeigen und beenden\n"
           "\n"
           "Exit-Status: 0, wenn jede DATEI umgewandelt wurde; 1, wenn eine scheiterte\n"
           "(die anderen werden trotzdem umgewandelt) oder --check etwas fand;\n"
           "2 bei falschem Aufruf.\n";
}

const char* VersionText()
{
    return "kerbo-rte " KERBO_VERSION "\n";
}

} // namespace kerbo::cli
