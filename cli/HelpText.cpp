/*
 * Returns the fixed German texts of --help and --version, each a single string literal joined at
 * compile time with the build's macros, so the returned pointers stay valid for the whole run and
 * need no freeing.
 */
#include "cli/Options.h"

namespace kerbo::cli {

// Describes what ParseOptions accepts and what ConvertFile does: the options, their abbreviation
// rules, -o with exactly one DATEI, "-" as standard input and output, and the values of --to,
// --from and --points, so a change to any of them leaves this text stale unless it is edited as
// well.
const char* HelpText()
{
    // Adjacent literals form one string, so KERBO_BUG_REPORTS must expand to a string literal or
    // this does not compile; the GPX limits, the --check ranges and the exit statuses written here
    // are promises to users, and the code that enforces them has to change together with this
    // text.
    return "Aufruf: kerbo-rte [OPTION]... [DATEI]...\n"
           "Wandelt Wegpunktlisten (Breite, Tabulator, Länge, mit Dezimalkomma; die\n"
           "erste Zeile ist die Überschrift) und GPX-Dateien in Routendateien für MN|4\n"
           "(.rte) um; mit --to=gpx Listen, GPX- und Routendateien in GPX, um eine\n"
           "Route auf einer Karte anzusehen.\n"
           "\n"
           "Jede DATEI wird in eine Datei daneben umgewandelt: liste.txt ergibt liste.rte,\n"
           "tour.gpx ergibt tour.rte, mit --to=gpx liste.txt ergibt liste.gpx. Was eine\n"
           "DATEI ist, entscheidet ihr Inhalt, nicht ihr Name.\n"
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
           "      --to=FORMAT    rte (Routentext, Vorgabe) oder gpx (GPX 1.1: eine Route\n"
           "                     mit genau den Werten der Routendatei)\n"
           "      --from=ART     list, gpx oder rte statt der Erkennung am Inhalt\n"
           "      --points=ART   bei GPX: routes (rtept), waypoints (wpt) oder tracks\n"
           "                     (trkpt); ohne: die Routen, sonst die Wegpunkte, sonst\n"
           "                     die Tracks\n"
           "  -h, --help         diese Hilfe anzeigen und beenden\n"
           "  -V, --version      die Version anzeigen und beenden\n"
           "\n"
           "Lange Optionen und die Werte von --to, --from und --points dürfen abgekürzt\n"
           "werden, solange sie eindeutig bleiben. Bei GPX und mit --to=gpx wird jeder\n"
           "Punkt geprüft; ein Fehler (DATEI:ZEILE: Meldung) und nichts wird geschrieben.\n"
           "GPX-Grenzen: Kommentare, Tags und Verarbeitungsanweisungen bis 16 MiB,\n"
           "Elemente bis 10000 Ebenen tief verschachtelt.\n"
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
