#!/usr/bin/env bash
# Checks of the install rules, the Debian package and the generated metadata.
# Usage: check-package.sh STEP; the build passes its facts in KERBO_* variables.
#   build     builds the .deb with cpack into $KERBO_WORK_DIR and unpacks it
#   control   the package's control fields
#   files     the files the package holds
#   version   kerbo-rte --version from the unpacked package, and the licence file it names
#   convert   a conversion with the unpacked kerbo-rte
#   desktop   desktop-file-validate and the desktop entry's keys
#   metainfo  appstreamcli validate and the metainfo's release
#   man       the man pages render without warnings, German ones with German hyphenation
#   lintian   lintian --pedantic finds nothing but German words taken as English
#   nogui     a build without the desktop program configures without icon tools
#   rc        the Windows version resource's content
#   destdir   cmake --install with DESTDIR writes only below DESTDIR/prefix
set -euo pipefail

: "${KERBO_BUILD_DIR:?}" "${KERBO_SOURCE_DIR:?}" "${KERBO_WORK_DIR:?}" "${KERBO_GEN_DIR:?}"
: "${KERBO_VERSION:?}" "${KERBO_DESCRIPTION:?}" "${KERBO_PACKAGE:?}" "${KERBO_APP_ID:?}"
: "${KERBO_HAS_GUI:?}" "${KERBO_SUMMARY:?}" "${KERBO_HARDENING:?}"
: "${KERBO_GUI_SUMMARY:?}" "${KERBO_GUI_SUMMARY_DE:?}"

step=${1:?step}
work=$KERBO_WORK_DIR
root=$work/root
doc=$root/usr/share/doc/$KERBO_PACKAGE
failures=0

fail() { echo "FEHLER: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
is_on() { case "$1" in ON|on|1|TRUE|true|YES|yes) return 0 ;; *) return 1 ;; esac; }
expect_eq() { # what actual expected
    if [ "$2" = "$3" ]; then ok "$1: $2"; else fail "$1: »$2«, erwartet »$3«"; fi
}
need_file() { if [ -f "$1" ]; then ok "${1#"$root"/}"; else fail "fehlt: ${1#"$root"/}"; fi; }
names_gpx() { # what text
    if [[ $2 == *GPX* ]]; then ok "$1 nennt GPX"; else fail "$1 nennt GPX nicht"; fi
}
the_deb() {
    local debs=("$work"/out/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "kein .deb in $work/out (Schritt build zuerst)" >&2; exit 1; }
    printf '%s\n' "${debs[0]}"
}
# A file from the unpacked package, or from the build tree when this
# configuration does not install it (no desktop program).
packaged_or_built() { # relative-path-in-package built-path
    if is_on "$KERBO_HAS_GUI"; then printf '%s\n' "$root/$1"; else printf '%s\n' "$2"; fi
}

case $step in
build)
    rm -rf "$work"
    mkdir -p "$work/out"
    cpack --config "$KERBO_BUILD_DIR/CPackConfig.cmake" -G DEB -B "$work/out"
    deb=$(the_deb)
    dpkg-deb -x "$deb" "$root"
    dpkg-deb --info "$deb"
    dpkg-deb --contents "$deb"
    ;;
control)
    deb=$(the_deb)
    field() { dpkg-deb --field "$deb" "$1"; }
    expect_eq Package "$(field Package)" "$KERBO_PACKAGE"
    expect_eq Version "$(field Version)" "$KERBO_VERSION"
    expect_eq Section "$(field Section)" utils
    expect_eq Priority "$(field Priority)" optional
    maintainer=$(field Maintainer)
    if [[ $maintainer =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>\ ]+\>$ ]]; then ok "Maintainer: $maintainer"
    else fail "Maintainer ist nicht »Name <Adresse>«: »$maintainer«"; fi
    # dpkg-shlibdeps found the libraries the executables link against.
    depends=$(field Depends)
    if [[ $depends == *libc6* ]]; then ok "Depends: $depends"
    else fail "Depends ohne libc6 (dpkg-shlibdeps?): »$depends«"; fi
    if is_on "$KERBO_HAS_GUI"; then
        for wanted in libqt6widgets6 qt6-qpa-plugins; do
            if [[ $depends == *$wanted* ]]; then ok "Depends nennt $wanted"
            else fail "Depends ohne $wanted: »$depends«"; fi
        done
        recommends=$(field Recommends)
        for wanted in qt6-translations-l10n libqscintilla2-qt6-l10n; do
            if [[ $recommends == *$wanted* ]]; then ok "Recommends nennt $wanted"
            else fail "Recommends ohne $wanted: »$recommends«"; fi
        done
    fi
    description=$(field Description)
    summary=${description%%$'\n'*}
    # English, as Debian asks of a package description.
    expect_eq "Description (Kurzbeschreibung)" "$summary" "$KERBO_SUMMARY"
    [ "$(printf '%s\n' "$description" | wc -l)" -gt 2 ] && ok "lange Beschreibung" || fail "keine lange Beschreibung"
    names_gpx "Description" "$description"
    ;;
files)
    need_file "$root/usr/bin/kerbo-rte"
    [ -x "$root/usr/bin/kerbo-rte" ] || fail "kerbo-rte ist nicht ausführbar"
    need_file "$root/usr/share/man/man1/kerbo-rte.1.gz"
    need_file "$root/usr/share/man/de/man1/kerbo-rte.1.gz"
    need_file "$doc/README.md"
    # The example list the README and the manual pages point to.
    if cmp -s "$doc/examples/wegpunkte.txt" "$KERBO_SOURCE_DIR/examples/wegpunkte.txt"; then
        ok "examples/wegpunkte.txt"
    else fail "examples/wegpunkte.txt fehlt oder weicht ab"; fi
    need_file "$doc/copyright"
    need_file "$doc/changelog.gz"
    # The licence text stands once, in the copyright file.
    [ ! -e "$doc/LICENSE" ] && ok "keine zweite Lizenzdatei" || fail "LICENSE neben copyright"
    licence_line=$(grep -m1 -E '^[A-Z].{40,}' "$KERBO_SOURCE_DIR/LICENSE")
    grep -qF -- " $licence_line" "$doc/copyright" && ok "copyright enthält den Lizenztext" \
        || fail "copyright ohne den Lizenztext: $licence_line"
    if [ -f "$doc/changelog.gz" ]; then
        head=$(gzip -dc "$doc/changelog.gz" | sed -n 1p)
        expect_eq "changelog.gz" "$head" "$KERBO_PACKAGE ($KERBO_VERSION) unstable; urgency=medium"
        names_gpx "changelog.gz" "$(gzip -dc "$doc/changelog.gz")"
    fi
    # Every picture the installed README shows lies where its link points.
    while IFS= read -r image; do
        [ -f "$doc/$image" ] && ok "README zeigt $image" || fail "README zeigt ein fehlendes Bild: $image"
    done < <(grep -oE '!\[[^]]*\]\([^)]+\)' "$doc/README.md" | sed -E 's/^!\[[^]]*\]\(([^)]+)\)$/\1/')
    if is_on "$KERBO_HAS_GUI"; then
        need_file "$root/usr/bin/kerbo-waypoint-konverter"
        need_file "$root/usr/share/man/man1/kerbo-waypoint-konverter.1.gz"
        need_file "$root/usr/share/man/de/man1/kerbo-waypoint-konverter.1.gz"
        need_file "$root/usr/share/applications/$KERBO_APP_ID.desktop"
        need_file "$root/usr/share/metainfo/$KERBO_APP_ID.metainfo.xml"
        hicolor=$root/usr/share/icons/hicolor
        need_file "$hicolor/scalable/apps/$KERBO_APP_ID.svg"
        for size in 16 22 24 32 48 64 128 256; do
            png=$hicolor/${size}x${size}/apps/$KERBO_APP_ID.png
            need_file "$png"
            if [ -f "$png" ]; then
                what=$(file -b "$png")
                [[ $what == "PNG image data, $size x $size,"* ]] && ok "$what" || fail "$png: $what"
            fi
        done
    else
        echo "Hinweis: ohne das Programm mit Hauptfenster gebaut (KERBO_GUI=OFF oder ui/ fehlt)"
    fi
    # The executables find every library they link against.
    for exe in "$root"/usr/bin/*; do
        missing=$(ldd "$exe" 2>&1 | grep 'not found' || true)
        [ -z "$missing" ] && ok "${exe#"$root"/}: alle Bibliotheken gefunden" || fail "${exe#"$root"/}: $missing"
    done
    # Everything lies below /usr; nothing names the build tree.
    outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
    [ -z "$outside" ] && ok "alles unter /usr" || fail "außerhalb von /usr: $outside"
    # No text file of the package names the build tree, and no executable
    # keeps a library search path (RPATH/RUNPATH) into it or anywhere else.
    named=$(grep -rlIF -- "$KERBO_BUILD_DIR" "$root" || true)
    [ -z "$named" ] && ok "keine Textdatei nennt den Build-Ordner" || fail "nennen den Build-Ordner: $named"
    for exe in "$root"/usr/bin/*; do
        rpath=$(readelf -d "$exe" | grep -E '\((RPATH|RUNPATH)\)' || true)
        [ -z "$rpath" ] && ok "${exe#"$root"/}: kein RPATH" || fail "${exe#"$root"/}: $rpath"
    done
    ;;
version)
    out=$("$root/usr/bin/kerbo-rte" --version) || fail "kerbo-rte --version endet mit $?"
    expect_eq "kerbo-rte --version" "${out%%$'\n'*}" "kerbo-rte $KERBO_VERSION"
    # The licence file it names is where the package put it.
    licence=$(printf '%s\n' "$out" | sed -n 's/^Lizenz: MIT (Expat), siehe \(\/.*\)\.$/\1/p')
    if [ -n "$licence" ] && [ -f "$root$licence" ]; then ok "kerbo-rte --version nennt $licence"
    else fail "kerbo-rte --version nennt keine Lizenzdatei des Pakets: $out"; fi
    ;;
convert)
    rm -rf "$work/convert"
    mkdir -p "$work/convert"
    cp "$KERBO_SOURCE_DIR/examples/wegpunkte.txt" "$work/convert/"
    (cd "$work/convert" && "$root/usr/bin/kerbo-rte" wegpunkte.txt) || fail "kerbo-rte wegpunkte.txt endet mit $?"
    if cmp "$work/convert/wegpunkte.rte" "$KERBO_SOURCE_DIR/tests/fixtures/wegpunkte.rte"; then
        ok "wegpunkte.rte gleicht tests/fixtures/wegpunkte.rte Byte für Byte"
    else
        fail "wegpunkte.rte weicht von tests/fixtures/wegpunkte.rte ab"
    fi
    ;;
desktop)
    entry=$(packaged_or_built "usr/share/applications/$KERBO_APP_ID.desktop" "$KERBO_GEN_DIR/$KERBO_APP_ID.desktop")
    [ -f "$entry" ] || { fail "fehlt: $entry"; exit 1; }
    # Strict: not even a hint is accepted.
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate endet mit Fehler"
    if [ -z "$report" ]; then ok "desktop-file-validate: keine Meldung"
    else fail "desktop-file-validate meldet:"; printf '%s\n' "$report" >&2; fi
    key() { sed -n "s/^$1=//p" "$entry"; }
    expect_eq Name "$(key Name)" "Kerbo Waypoint Konverter"
    # What the program does, in English and in its users' German; the
    # version record keeps its own fixed text.
    expect_eq Comment "$(key Comment)" "$KERBO_GUI_SUMMARY"
    expect_eq "Comment[de]" "$(key 'Comment\[de\]')" "$KERBO_GUI_SUMMARY_DE"
    names_gpx Keywords "$(key Keywords)"
    names_gpx "Keywords[de]" "$(key 'Keywords\[de\]')"
    expect_eq Exec "$(key Exec)" kerbo-waypoint-konverter
    expect_eq Icon "$(key Icon)" "$KERBO_APP_ID"
    expect_eq Terminal "$(key Terminal)" false
    expect_eq X-Kerbo-Version "$(key X-Kerbo-Version)" "$KERBO_VERSION"
    ;;
metainfo)
    meta=$(packaged_or_built "usr/share/metainfo/$KERBO_APP_ID.metainfo.xml" "$KERBO_GEN_DIR/$KERBO_APP_ID.metainfo.xml")
    [ -f "$meta" ] || { fail "fehlt: $meta"; exit 1; }
    # Tolerated: info-level hints ("I:"), the closing summary line and one
    # pedantic note: the id keeps its capitals (de.kerbo.WaypointKonverter),
    # as reverse-DNS ids of desktop programs commonly do. Not tolerated:
    # errors ("E:"), warnings ("W:") and any other pedantic note ("P:").
    appstream_check() { # what appstreamcli-arguments...
        local what=$1 status=0 report bad
        shift
        report=$(appstreamcli "$@" 2>&1) || status=$?
        printf '%s\n' "$report"
        [ "$status" -eq 0 ] || fail "appstreamcli $1 endet mit $status"
        bad=$(printf '%s\n' "$report" | grep -E '^[[:space:]]*[EWP]:' \
            | grep -vE '^[[:space:]]*P: [^ ]+ cid-contains-uppercase-letter ' || true)
        [ -z "$bad" ] && ok "$what: keine Fehler, Warnungen oder unerwarteten Hinweise" \
            || fail "$what meldet: $bad"
    }
    appstream_check "appstreamcli validate" validate --no-net --no-color --pedantic "$meta"
    # With the desktop program, the installed tree as a whole: the metainfo
    # file together with the desktop entry it launches and the icon.
    if is_on "$KERBO_HAS_GUI"; then
        appstream_check "appstreamcli validate-tree" validate-tree --no-net --no-color --pedantic "$root"
    fi
    grep -q "<release version=\"$KERBO_VERSION\"" "$meta" && ok "release $KERBO_VERSION" || fail "kein release $KERBO_VERSION"
    grep -qF "<summary xml:lang=\"de\">$KERBO_GUI_SUMMARY_DE</summary>" "$meta" && ok "deutsche summary" \
        || fail "keine deutsche summary"
    names_gpx "metainfo description" "$(sed -n '/<description>/,/<\/description>/p' "$meta" | sed '/<releases>/,$d')"
    names_gpx "metainfo release" "$(sed -n '/<releases>/,/<\/releases>/p' "$meta")"
    grep -q "<id>$KERBO_APP_ID</id>" "$meta" && ok "id $KERBO_APP_ID" || fail "id fehlt"
    grep -q "<launchable type=\"desktop-id\">$KERBO_APP_ID.desktop</launchable>" "$meta" \
        && ok "launchable" || fail "launchable fehlt"
    # Without a homepage no address is named, and never an invented one.
    invented=$(grep -n '\.invalid' "$meta" || true)
    [ -z "$invented" ] && ok "keine .invalid-Adresse" || fail "erfundene Adresse: $invented"
    ;;
lintian)
    deb=$(the_deb)
    # Tolerated: lintian's English spell checker on German words ("Programm",
    # "lon"), and its guess that fortification is missing, which it makes
    # whenever a binary calls no function the compiler could fortify; that
    # the flags were there is checked below instead. Everything else,
    # information and pedantic notes included, is a finding.
    tolerated=spelling-error-in-binary,spelling-error-in-description,typo-in-manual-page
    tolerated+=,spelling-error-in-copyright,spelling-error-in-changelog,hardening-no-fortify-functions
    if ! is_on "$KERBO_HARDENING"; then
        # A debug or sanitizer build: no package is made from it.
        echo "Hinweis: ohne Härtung gebaut (KERBO_DEBIAN_HARDENING=OFF), deren Meldungen zählen nicht"
        tolerated+=,hardening-no-bindnow,hardening-no-relro
    fi
    report=$(lintian --pedantic --display-info --tag-display-limit 0 --suppress-tags "$tolerated" \
        "$deb" 2>&1 | grep -v '^running with root privileges is not recommended!$' || true)
    if [ -z "$report" ]; then ok "lintian --pedantic: keine Meldung"
    else fail "lintian meldet:"; printf '%s\n' "$report" >&2; fi
    # Every compilation had dpkg-buildflags' hardening, every executable of
    # the package is linked with full RELRO and BIND_NOW.
    is_on "$KERBO_HARDENING" || exit "$((failures > 0))"
    commands=$KERBO_BUILD_DIR/compile_commands.json
    for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
        without=$(grep '"command"' "$commands" | grep -cvF -- "$flag" || true)
        [ "$without" -eq 0 ] && ok "jede Übersetzung mit $flag" || fail "$without Übersetzungen ohne $flag"
    done
    for exe in "$root"/usr/bin/*; do
        readelf -lW "$exe" | grep -q GNU_RELRO && readelf -dW "$exe" | grep -qE 'BIND_NOW|FLAGS.*NOW' \
            && ok "${exe#"$root"/}: RELRO mit BIND_NOW" || fail "${exe#"$root"/}: ohne volles RELRO"
    done
    ;;
nogui)
    # Every program of the system but the icon renderer.
    rm -rf "$work"
    mkdir -p "$work/bin"
    for program in /usr/bin/* /usr/local/bin/*; do
        case $(basename "$program") in rsvg-convert) continue ;; esac
        [ -e "$work/bin/$(basename "$program")" ] || ln -s "$program" "$work/bin/"
    done
    if PATH=$work/bin cmake -S "$KERBO_SOURCE_DIR" -B "$work/build" -G Ninja \
        -DKERBO_GUI=OFF -DKERBO_BENCH=OFF >"$work/configure.log" 2>&1; then
        ok "ohne Hauptfenster und ohne rsvg-convert konfiguriert"
    else
        fail "Konfiguration ohne rsvg-convert scheitert:"; tail -20 "$work/configure.log" >&2
    fi
    ;;
man)
    # English in man1, German in de/man1 (language dir en stands for man1).
    pages=(kerbo-rte kerbo-waypoint-konverter)
    for language in en de; do
        folder=man1
        [ "$language" = en ] || folder=$language/man1
        for page in "${pages[@]}"; do
            packed=$root/usr/share/man/$folder/$page.1.gz
            if [ -f "$packed" ]; then text=$(gzip -dc "$packed")
            elif [ "$page" = kerbo-rte ] || is_on "$KERBO_HAS_GUI"; then fail "fehlt im Paket: $folder/$page.1.gz"; continue
            else text=$(cat "$KERBO_GEN_DIR/man/$language/$page.1"); packed=; fi
            warnings=$(printf '%s\n' "$text" | LC_ALL=C.UTF-8 groff -k -man -ww -z -Tutf8 2>&1 || true)
            [ -z "$warnings" ] && ok "$folder/$page.1: groff ohne Warnung" || fail "$folder/$page.1: $warnings"
            th=$(printf '%s\n' "$text" | grep '^\.TH ')
            [[ $th == *" $KERBO_VERSION\""* ]] && ok "$folder/$page.1: $th" || fail "$folder/$page.1 nennt die Version nicht: $th"
            # What whatis and apropos show: the program's own summary, never
            # the version record's file description.
            if [ "$page" = kerbo-waypoint-konverter ]; then
                summary=$KERBO_GUI_SUMMARY
                [ "$language" = de ] && summary=$KERBO_GUI_SUMMARY_DE
                name=$(printf '%s\n' "$text" | sed -n '/^\.SH /{n;p;q}')
                expect_eq "$folder/$page.1 NAME" "$name" "$page \\- $summary"
            fi
            # man-db hyphenates a page by the language of its folder.
            if [ -n "$packed" ]; then
                want=$language
                hyphenation=$(MANWIDTH=80 man -d -l "$packed" 2>&1 >/dev/null | sed -n 's/^Macro language .*; hyphenation language //p' | head -1)
                expect_eq "$folder/$page.1: Silbentrennung" "${hyphenation:-en}" "$want"
            fi
        done
    done
    ;;
rc)
    rc=$KERBO_GEN_DIR/windows/version.rc
    [ -f "$rc" ] || { fail "fehlt: $rc"; exit 1; }
    IFS=. read -r major minor patch tweak <<<"$KERBO_VERSION"
    commas="$major,$minor,${patch:-0},${tweak:-0}"
    has() { # description extended-regex
        if grep -Eq -- "$2" "$rc"; then ok "$1"; else fail "$1 fehlt (Muster: $2)"; fi
    }
    q() { printf '%s' "$1" | sed 's/[][\.|*^$(){}?+]/\\&/g'; }
    has "FILEVERSION $commas" "^[[:space:]]*FILEVERSION[[:space:]]+$commas[[:space:]]*$"
    has "PRODUCTVERSION $commas" "^[[:space:]]*PRODUCTVERSION[[:space:]]+$commas[[:space:]]*$"
    has "FILETYPE VFT_APP" "^[[:space:]]*FILETYPE[[:space:]]+VFT_APP"
    has "deutscher Block 040704B0" "^[[:space:]]*BLOCK[[:space:]]+\"040704B0\""
    has "Translation 0x0407, 1200" "VALUE[[:space:]]+\"Translation\",[[:space:]]*0x0407,[[:space:]]*1200"
    has "FileDescription" "VALUE[[:space:]]+\"FileDescription\",[[:space:]]*\"$(q "$KERBO_DESCRIPTION")\""
    has "ProductName" "VALUE[[:space:]]+\"ProductName\",[[:space:]]*\"Kerbo Waypoint Konverter\""
    has "FileVersion" "VALUE[[:space:]]+\"FileVersion\",[[:space:]]*\"$(q "$KERBO_VERSION")\""
    has "ProductVersion" "VALUE[[:space:]]+\"ProductVersion\",[[:space:]]*\"$(q "$KERBO_VERSION")\""
    has "MAINICON" "^MAINICON[[:space:]]+ICON[[:space:]]+\"[^\"\\\\]+\\.ico\"$"
    grep -q '@' "$rc" && fail "nicht ersetzte @Variable@ in $rc" || ok "alle Variablen ersetzt"
    ;;
destdir)
    rm -rf "$work"
    DESTDIR=$work/destdir cmake --install "$KERBO_BUILD_DIR" --prefix /opt/kerbo
    outside=$(cd "$work/destdir" && find . -mindepth 1 ! -path ./opt ! -path './opt/kerbo' ! -path './opt/kerbo/*')
    [ -z "$outside" ] && ok "nur unter DESTDIR/opt/kerbo" || fail "außerhalb des Präfixes: $outside"
    [ -x "$work/destdir/opt/kerbo/bin/kerbo-rte" ] && ok "bin/kerbo-rte" || fail "bin/kerbo-rte fehlt"
    [ -f "$work/destdir/opt/kerbo/share/doc/$KERBO_PACKAGE/README.md" ] && ok "share/doc/$KERBO_PACKAGE/README.md" \
        || fail "README.md fehlt unter share/doc"
    ;;
*)
    echo "unbekannter Schritt: $step" >&2
    exit 2
    ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$step: $failures Fehler" >&2
    exit 1
fi
