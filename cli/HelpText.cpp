#include "cli/Options.h"

namespace kerbo::cli {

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
           "                     („-“ und /dev/stdout sind die Standardausgabe)\n"
           "  -f, --force        vorhandene Zieldateien ersetzen\n"
           "      --check        Breite (-90 bis 90) und Länge (-180 bis 180) jeder\n"
           "                     umgewandelten Zeile prüfen und übersprungene Zeilen\n"
           "                     nennen; Befunde als DATEI:ZEILE: Meldung auf der\n"
           "                     Standardfehlerausgabe, ZEILE gezählt wie von grep -n\n"
           "  -h, --help         diese Hilfe anzeigen und beenden\n"
           "  -V, --version      die Version anzeigen und beenden\n"
           "\n"
           "Lange Optionen dürfen abgekürzt werden, solange sie eindeutig bleiben.\n"
           "Ein Ziel, das dieselbe Datei wie seine Liste ist, wird nie geschrieben.\n"
           "\n"
           "Exit-Status: 0, wenn jede DATEI umgewandelt wurde; 1, wenn eine scheiterte\n"
           "(die anderen werden trotzdem umgewandelt) oder --check etwas fand;\n"
           "2 bei falschem Aufruf.\n"
           "\n"
           "Fehler melden an: <" KERBO_BUG_REPORTS ">\n";
}

const char* VersionText()
{
    return "kerbo-rte " KERBO_VERSION "\n"
           "Copyright (c) " KERBO_COPYRIGHT_YEAR " " KERBO_MAKER "\n"
           "Lizenz: MIT (Expat), siehe die Datei LICENSE.\n"
           "Dies ist freie Software: Sie dürfen sie verändern und weitergeben.\n"
           "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n";
}

} // namespace kerbo::cli
