#!/usr/bin/env bash
# Checks of the Windows release. Usage: check-windows-release.sh STEP; the
# build passes its facts in KERBO_* variables, Wine its prefix in WINEPREFIX.
#   resources      version record, MAINICON and subsystem of the built programs
#   fonts          the window program draws with MS Sans Serif (Microsoft Sans
#                  Serif above 96 dpi) and Arial, at the layout's sizes as the
#                  system made them, and the instruction above the upper area
#                  fits its box
#   texts          Qt's and QScintilla's German texts, from beside the program
#   nothing-kept   the window program's start-up and main window, shown and
#                  closed, change no registry key and write no file
#   package-build  cpack makes the installer and the zip
#   package-zip    the zip holds exactly the release, and both programs start
#                  from its folder
#   package-installer  silent install for all users and for the user alone:
#                  files, Start menu entry, the system's list of programs,
#                  kerbo-rte from the installed folder, silent uninstall
# The packaged programs run without WINEPATH: they find every DLL they need
# in their own folder, or the check fails.
set -euo pipefail

: "${KERBO_SOURCE_DIR:?}" "${KERBO_BUILD_DIR:?}" "${KERBO_WORK_DIR:?}" "${KERBO_FIXTURES:?}"
: "${KERBO_VERSION:?}" "${KERBO_TITLE:?}" "${KERBO_MAKER:?}" "${KERBO_RTE:?}"

step=${1:?step}
work=$KERBO_WORK_DIR
failures=0

fail() { echo "FEHLER: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
expect_eq() { # what actual expected
    if [ "$2" = "$3" ]; then ok "$1: $2"; else fail "$1: »$2«, erwartet »$3«"; fi
}
# A text as an extended regular expression that matches just it.
# shellcheck disable=SC2001,SC2016 # a sed expression, no shell one
literally() { sed 's/[][\.|*^$(){}?+]/\\&/g' <<<"$1"; }
has() { # description text extended-regex
    if grep -Eq -- "$3" <<<"$2"; then ok "$1"; else fail "$1 fehlt (Muster: $3)"; fi
}

# Wine: the caller's prefix and server (see DEVELOPERS.md), quiet.
need_wine() {
    : "${KERBO_WINE:?kein Wine}" "${WINEPREFIX:?WINEPREFIX ist nicht gesetzt}"
    export WINEDEBUG=${WINEDEBUG:--all}
}
wine_run() { "$KERBO_WINE" "$@" | tr -d '\r'; }
# A packaged program: no DLL from the build machine's cache.
packaged_run() { env -u WINEPATH "$KERBO_WINE" "$@" | tr -d '\r'; }
# The same with the windows platform plugin, the only one the release holds.
packaged_run_windowed() { env -u WINEPATH -u WINEQT_QPA_PLATFORM "$KERBO_WINE" "$@" | tr -d '\r'; }
# The Windows name of a Linux path, for the programs' own arguments.
windows_path() { local path; path=$(realpath -m "$1"); printf 'Z:%s' "${path//\//\\}"; }

# The window program's start-up and main window, shown and closed, as the
# probe does it. Offscreen: under Wine without a display the windows platform
# plugin never reports the last window closed, and the loop would run on.
start_and_close() {
    local status=0
    WINEQT_QPA_PLATFORM=offscreen "$KERBO_WINE" "$KERBO_PROBE" fenster >/dev/null || status=$?
    expect_eq "Hauptfenster gezeigt und geschlossen, Exit-Status" "$status" 0
}

# The registry as reg.exe exports it, without Wine's own keys, which Wine
# writes for every program it runs.
registry_dump() { # key file
    "$KERBO_WINE" reg export "$1" "$2.utf16" /y >/dev/null
    iconv -f UTF-16 -t UTF-8 "$2.utf16" | tr -d '\r' \
        | awk '/^\[/ { skip = ($0 ~ /^\[HKEY_CURRENT_USER\\Software\\Wine/) } !skip' >"$2"
}
files_in_prefix() { # file
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | LC_ALL=C sort) >"$1"
}

# The pictures README.md shows, which the release ships beside its page.
readme_pictures() { grep -o '!\[[^]]*\](docs/[^)]*)' "$KERBO_SOURCE_DIR/README.md" | sed 's/.*(\(.*\))$/\1/' | LC_ALL=C sort -u; }
# The files every Windows folder of the release holds, and nothing else.
release_files() {
    { readme_pictures; printf '%s\n' \
        LICENSE.txt README.html \
        Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll qscintilla2_qt6.dll \
        kerbo-rte.exe kerbo-waypoint-konverter.exe \
        libexpat-1.dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll \
        platforms/qwindows.dll styles/qwindowsvistastyle.dll \
        translations/qscintilla_de.qm translations/qtbase_de.qm; } | LC_ALL=C sort
}
files_below() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# The README of `folder` is a page a browser shows as it stands: HTML in
# UTF-8, no Markdown left, and every picture it shows beside it, the one of
# the sources.
check_readme() { # folder
    local page=$1/README.html picture
    has "README.html: HTML in UTF-8" "$(head -c 2000 "$page")" '<meta charset="utf-8">'
    if grep -qE '^```|^#+ |\]\(docs/' "$page"; then fail "README.html: Markdown übrig"
    else ok "README.html: kein Markdown übrig"; fi
    expect_eq "README.html: Bilder wie in README.md" \
        "$(grep -o '<img src="[^"]*"' "$page" | sed 's/<img src="\(.*\)"/\1/' | LC_ALL=C sort -u | tr '\n' ' ')" \
        "$(readme_pictures | tr '\n' ' ')"
    for picture in $(readme_pictures); do
        if cmp -s "$1/$picture" "$KERBO_SOURCE_DIR/$picture"; then ok "README.html: $picture dabei"
        else fail "README.html: $picture fehlt oder weicht ab"; fi
    done
}

# kerbo-rte from `folder` converts the example as on Linux, and names its version.
check_kerbo_rte() { # folder
    local scratch=$work/umwandeln
    rm -rf "$scratch"
    mkdir -p "$scratch"
    cp "$KERBO_SOURCE_DIR/examples/wegpunkte.txt" "$scratch/"
    has "kerbo-rte --version" "$(cd "$scratch" && packaged_run "$1/kerbo-rte.exe" --version)" \
        "^kerbo-rte $(literally "$KERBO_VERSION")$"
    (cd "$scratch" && packaged_run "$1/kerbo-rte.exe" wegpunkte.txt)
    if cmp "$scratch/wegpunkte.rte" "$KERBO_FIXTURES/wegpunkte.rte"; then
        ok "wegpunkte.rte gleicht der Linux-Routendatei Byte für Byte"
    else
        fail "wegpunkte.rte weicht von $KERBO_FIXTURES/wegpunkte.rte ab"
    fi
    # GPX both ways, through the packaged Expat DLL.
    (cd "$scratch" && rm -f wegpunkte.rte && packaged_run "$1/kerbo-rte.exe" --to=gpx wegpunkte.txt &&
        packaged_run "$1/kerbo-rte.exe" wegpunkte.gpx)
    if cmp "$scratch/wegpunkte.rte" "$KERBO_FIXTURES/wegpunkte.rte"; then
        ok "wegpunkte.txt über GPX gleicht der Linux-Routendatei Byte für Byte"
    else
        fail "wegpunkte.txt über GPX weicht von $KERBO_FIXTURES/wegpunkte.rte ab"
    fi
}

case $step in
resources)
    : "${KERBO_GUI_EXE:?}" "${KERBO_OBJDUMP:?}" "${KERBO_WINDRES:?}"
    has "Fensterprogramm: Subsystem Windows GUI" "$("$KERBO_OBJDUMP" -p "$KERBO_GUI_EXE")" \
        '^Subsystem[[:space:]]+0+2[[:space:]]+\(Windows GUI\)'
    has "kerbo-rte: Subsystem Windows CUI" "$("$KERBO_OBJDUMP" -p "$KERBO_RTE")" \
        '^Subsystem[[:space:]]+0+3[[:space:]]+\(Windows CUI\)'
    # Both programs declare long paths their own in their manifest (resource
    # 1 of type 24, which windres shows as strings with doubled quotes).
    for program in "$KERBO_GUI_EXE" "$KERBO_RTE"; do
        manifest=$("$KERBO_WINDRES" -i "$program" -O rc)
        has "$(basename "$program"): Manifest" "$manifest" '^1 24 /\* RT_MANIFEST \*/$'
        has "$(basename "$program"): longPathAware" "$manifest" \
            '<longPathAware xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">true</longPathAware>'
    done
    # windres reads the resources back out of the linked program.
    rc=$("$KERBO_WINDRES" -i "$KERBO_GUI_EXE" -O rc | grep -v '^  0x')
    IFS=. read -r major minor patch tweak <<<"$KERBO_VERSION"
    commas="$major, $minor, ${patch:-0}, ${tweak:-0}"
    has "FILEVERSION $commas" "$rc" "^ FILEVERSION $commas$"
    has "PRODUCTVERSION $commas" "$rc" "^ PRODUCTVERSION $commas$"
    has "deutscher Block 040704B0" "$rc" '^    BLOCK "040704B0"$'
    has "Translation 0x407, 1200" "$rc" 'VALUE "Translation", 0x407 1200$|VALUE "Translation", 0x407, 1200$'
    for pair in "ProductName=$KERBO_TITLE" "CompanyName=$KERBO_MAKER" "FileVersion=$KERBO_VERSION" \
                "ProductVersion=$KERBO_VERSION" "OriginalFilename=kerbo-waypoint-konverter.exe"; do
        key=${pair%%=*}
        value=${pair#*=}
        has "$key »$value«" "$rc" "^      VALUE \"$key\", \"$(literally "$value")\"$"
    done
    has "Ressourcen deutsch (LANGUAGE 7, 1)" "$rc" '^LANGUAGE 7, 1$'
    has "Programmsymbol MAINICON" "$rc" '^"MAINICON" 14 /\* RT_GROUP_ICON \*/$'
    # 16 to 256 pixels, as windres writes the sizes (octal; 256 is 0).
    for size in 16=020 24=030 32=040 48=060 64=100 256=000; do
        octal=${size#*=}
        has "MAINICON mit ${size%=*} Pixeln" "$rc" "^    \"\\\\${octal}\\\\${octal}\\\\000\\\\000\", 1, 32,"
    done
    ;;
fonts)
    need_wine
    : "${KERBO_PROBE:?}"
    # The test prefix as Windows has it: the MS Sans Serif that every Windows
    # ships (Wine's copy, from fonts-wine), and an Arial (Wine names its metric
    # twin so). Taken out again afterwards.
    fonts=$WINEPREFIX/drive_c/windows/Fonts
    replacements='HKCU\Software\Wine\Fonts\Replacements'
    # Where the screen has more than 96 dpi, Windows' TrueType "Microsoft Sans
    # Serif" (here Wine's Liberation Sans under that name) takes the bitmap
    # face's place.
    dpi_keys=('HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts')
    cleanup() {
        rm -f "$fonts/sserife.fon"
        for face in Arial "Microsoft Sans Serif"; do
            "$KERBO_WINE" reg delete "$replacements" /v "$face" /f >/dev/null 2>&1 || true
        done
        for key in "${dpi_keys[@]}"; do
            "$KERBO_WINE" reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true
        done
    }
    trap cleanup EXIT
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/sserife.fon "$fonts/"
    for face in Arial "Microsoft Sans Serif"; do
        "$KERBO_WINE" reg add "$replacements" /v "$face" /d "Liberation Sans" /f >/dev/null
    done
    for dpi in 96 120 144 192; do
        for key in "${dpi_keys[@]}"; do
            "$KERBO_WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
        done
        # The windows platform plugin: the system's own font list.
        out=$(env -u WINEQT_QPA_PLATFORM "$KERBO_WINE" "$KERBO_PROBE" schriften | tr -d '\r')
        expect_eq "Plattform" "$(sed -n 's/^Plattform: //p' <<<"$out")" windows
        expect_eq "$dpi dpi: Bildpunkte je Entwurfspunkt" "$(sed -n 's/^Skalierung: //p' <<<"$out")" \
            "$(awk -v dpi="$dpi" 'BEGIN { print dpi / 96 }')"
        if [ "$dpi" = 96 ]; then face="MS Sans Serif"; else face="Microsoft Sans Serif"; fi
        expect_eq "$dpi dpi: Schrift des Fensters" "$(sed -n 's/^Fenster: //p' <<<"$out")" "$face"
        expect_eq "$dpi dpi: Schrift der Textfelder" "$(sed -n 's/^Textfelder: //p' <<<"$out")" "Arial"
        # The font the system made, read back from it: characters 11 design
        # pixels high, the bitmap face's 8-point size (a cell of 13) at 96
        # dpi, a TrueType face scaled with the drawing above it.
        value() { sed -n "s/^$1: //p" <<<"$out"; }
        expect_eq "$dpi dpi: Schrift des Systems" "$(value Systemschrift)" "$face"
        expect_eq "$dpi dpi: lfHeight" "$(value lfHeight)" -11
        expect_eq "$dpi dpi: Zeichenhöhe" "$(value Zeichenhöhe)" 11
        if [ "$dpi" = 96 ]; then
            expect_eq "$dpi dpi: tmHeight" "$(value tmHeight)" 13
            expect_eq "$dpi dpi: Bitmapschrift" "$(value TrueType)" 0
        else
            expect_eq "$dpi dpi: TrueType" "$(value TrueType)" 1
        fi
        # Widths: in Qt's font as the system measures it, in the layout's
        # font, as Qt measures it, and the room the layout gives.
        read -r menu_system menu_layout menu_qt <<<"$(value 'Breite Datei')"
        read -r text_system text_layout text_qt room <<<"$(value 'Breite Anweisung')"
        echo "$dpi dpi: »Datei« $menu_system px (Layout $menu_layout, Qt $menu_qt)," \
            "Anweisung $text_system px (Layout $text_layout, Qt $text_qt) von $room"
        expect_eq "$dpi dpi: »Datei« so breit wie in der Schrift des Layouts" "$menu_system" "$menu_layout"
        expect_eq "$dpi dpi: Anweisung so breit wie in der Schrift des Layouts" "$text_system" "$text_layout"
        if [ "${text_qt:-9999}" -le "${room:-0}" ]; then ok "$dpi dpi: Anweisung ganz ($text_qt von $room)"
        else fail "$dpi dpi: Anweisung abgeschnitten ($text_qt von $room)"; fi
    done
    ;;
texts)
    need_wine
    : "${KERBO_PROBE:?}"
    out=$(wine_run "$KERBO_PROBE" texte)
    expect_eq "Qt (qtbase_de.qm)" "$(sed -n 1p <<<"$out")" "Abbrechen"
    expect_eq "QScintilla (qscintilla_de.qm)" "$(sed -n 2p <<<"$out")" "&Rückgängig"
    ;;
nothing-kept)
    need_wine
    : "${KERBO_PROBE:?}"
    rm -rf "$work/nothing-kept"
    mkdir -p "$work/nothing-kept"
    cd "$work/nothing-kept"
    # One run first: what Wine itself sets up on a program's first start.
    start_and_close
    registry_dump HKCU user-before
    registry_dump HKLM machine-before
    files_in_prefix files-before
    start_and_close
    registry_dump HKCU user-after
    registry_dump HKLM machine-after
    files_in_prefix files-after
    for what in user machine files; do
        if diff -u "$what-before" "$what-after"; then ok "$what: unverändert"
        else fail "$what: verändert"; fi
    done
    ;;
package-build)
    : "${KERBO_GUI_EXE:?}"
    rm -rf "$work/out"
    mkdir -p "$work/out"
    cpack --config "$KERBO_BUILD_DIR/CPackConfig.cmake" -B "$work/out"
    ls -l "$work"/out/*.exe "$work"/out/*.zip
    ;;
package-zip)
    need_wine
    zips=("$work"/out/*.zip)
    [ -f "${zips[0]}" ] || { echo "kein Zip in $work/out (Schritt package-build zuerst)" >&2; exit 1; }
    rm -rf "$work/zip"
    mkdir -p "$work/zip"
    (cd "$work/zip" && cmake -E tar xf "${zips[0]}")
    folders=("$work"/zip/*)
    expect_eq "ein Ordner im Zip" "${#folders[@]} $(basename "${folders[0]}")" \
        "1 $(basename "${zips[0]}" .zip)"
    if diff -u <(release_files) <(files_below "${folders[0]}"); then ok "Inhalt des Zips"
    else fail "Inhalt des Zips"; fi
    check_readme "${folders[0]}"
    check_kerbo_rte "${folders[0]}"
    # The window program's start-up from the packaged folder: the probe,
    # put beside the packaged DLLs for a moment, finds the windows platform
    # plugin and the German texts there.
    : "${KERBO_PROBE:?}"
    cp "$KERBO_PROBE" "${folders[0]}/probe.exe"
    fonts=$(packaged_run_windowed "${folders[0]}/probe.exe" schriften)
    texts=$(packaged_run_windowed "${folders[0]}/probe.exe" texte)
    rm "${folders[0]}/probe.exe"
    expect_eq "Plattform aus dem Zip" "$(sed -n 's/^Plattform: //p' <<<"$fonts")" windows
    expect_eq "deutsche Texte aus dem Zip" "$(tr '\n' '|' <<<"$texts")" "Abbrechen|&Rückgängig|"
    ;;
package-installer)
    need_wine
    installers=("$work"/out/*.exe)
    [ -f "${installers[0]}" ] || { echo "kein Installer in $work/out (Schritt package-build zuerst)" >&2; exit 1; }
    users=$WINEPREFIX/drive_c/users/$(id -un)
    uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
    # Wine's user is an administrator: both modes are open to it.
    for mode in AllUsers CurrentUser; do
        case $mode in
        AllUsers) menu=$WINEPREFIX/drive_c/ProgramData root=HKLM ;;
        CurrentUser) menu=$users/AppData/Roaming root=HKCU ;;
        esac
        link="$menu/Microsoft/Windows/Start Menu/Programs/$KERBO_TITLE.lnk"
        target=$work/installiert-$mode
        rm -rf "$target"
        # /D= comes last and unquoted, as NSIS wants it.
        start=$SECONDS
        packaged_run "${installers[0]}" /S "/$mode" "/D=$(windows_path "$target")"
        ok "$mode: installiert in $((SECONDS - start)) s"
        if diff -u <( (release_files; echo Deinstallieren.exe) | LC_ALL=C sort) <(files_below "$target"); then
            ok "$mode: installierte Dateien"
        else
            fail "$mode: installierte Dateien"
        fi
        if [ -f "$link" ]; then ok "$mode: Startmenü »$KERBO_TITLE«"; else fail "$mode: kein Eintrag im Startmenü: $link"; fi
        check_readme "$target"
        location=$("$KERBO_WINE" reg query "$root\\$uninstall_key\\$KERBO_TITLE" /v InstallLocation | tr -d '\r' \
            | sed -n 's/^ *InstallLocation *REG_SZ *//p')
        expect_eq "$mode: Programmliste ($root), Ordner" "$location" "$(windows_path "$target")"
        # The installed size, in KiB as the list wants it: the folder's
        # bytes, give or take the rounding of each file.
        estimated=$("$KERBO_WINE" reg query "$root\\$uninstall_key\\$KERBO_TITLE" /v EstimatedSize | tr -d '\r' \
            | sed -n 's/^ *EstimatedSize *REG_DWORD *//p')
        bytes=$(find "$target" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
        files=$(find "$target" -type f | wc -l)
        if [ -n "$estimated" ] && [ $(( $(printf '%d' "$estimated") * 1024 - bytes )) -le $((files * 1024)) ] &&
           [ $(( bytes - $(printf '%d' "$estimated") * 1024 )) -le $((files * 1024)) ]; then
            ok "$mode: Programmliste, Größe $(printf '%d' "$estimated") KiB"
        else
            fail "$mode: Programmliste, Größe »$estimated«, erwartet etwa $((bytes / 1024)) KiB"
        fi
        check_kerbo_rte "$target"
        start=$SECONDS
        packaged_run "$target/Deinstallieren.exe" /S
        # The uninstaller returns at once and works on from a copy of itself.
        for _ in $(seq 1 120); do
            [ -e "$target" ] || break
            sleep 0.5
        done
        if [ -e "$target" ]; then fail "$mode: noch da nach dem Deinstallieren: $(files_below "$target" | tr '\n' ' ')"
        else ok "$mode: Ordner entfernt, deinstalliert in $((SECONDS - start)) s"; fi
        if [ -e "$link" ]; then fail "$mode: Startmenü-Eintrag bleibt: $link"; else ok "$mode: Startmenü-Eintrag entfernt"; fi
        if "$KERBO_WINE" reg query "$root\\$uninstall_key\\$KERBO_TITLE" >/dev/null 2>&1; then
            fail "$mode: Eintrag in der Programmliste bleibt"
        else
            ok "$mode: Eintrag in der Programmliste entfernt"
        fi
    done
    ;;
*)
    echo "unbekannter Schritt: $step" >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] || { echo "$failures Fehler" >&2; exit 1; }
