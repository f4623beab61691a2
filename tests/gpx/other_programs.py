#!/usr/bin/python3
"""kerbo-rte's GPX against other programs: what it writes validates against
the GPX 1.1 schema (xmllint) and reads back in gpsbabel and gpxpy as the
values of its route file; what gpsbabel writes (GPX 1.0 and 1.1; waypoints,
routes, tracks of several segments) converts to the values gpxpy reads from
the same file, cut after five decimals.

    other_programs.py KERBO-RTE SCHEMA
"""
import decimal
import os
import shutil
import subprocess
import sys
import tempfile

import gpxpy

rte, schema = sys.argv[1], sys.argv[2]
failures = 0
checks = 0


def check(condition, what):
    global failures, checks
    checks += 1
    if not condition:
        failures += 1
        print("FEHLER: " + what, file=sys.stderr)


def run(*command, stdin=None):
    return subprocess.run(command, input=stdin, capture_output=True, check=False)


def cut(value):
    """The route file's cut of a value as written: five digits after the point."""
    whole, point, fraction = value.partition(".")
    return whole + point + fraction[:5]


def routes(lines):
    """(lat, lon) of each route line, fields 13 and 12."""
    values = []
    for line in lines.decode().split("\r\n")[:-1]:
        fields = line.split("|")
        values.append((fields[12], fields[11]))
    return values


work = tempfile.mkdtemp(prefix="kerbo-gpx-")
os.chdir(work)

# Our GPX: a list with signs, few and many decimals, the ends of the ranges.
values = [("48,1234567", "11,7654321"), ("-33,8688", "151,2093"), ("0", "-0,000001"),
          ("90", "-180"), ("-90,0", "179,9999999"), ("+47,5", "8"), ("1,10000", "-2,99999999")]
with open("liste.txt", "wb") as f:
    f.write(b"Breite\tL\xe4nge\r\n" + b"".join(f"{a}\t{b}\r\n".encode() for a, b in values))
check(run(rte, "liste.txt").returncode == 0, "liste.txt -> liste.rte")
check(run(rte, "--to=gpx", "liste.txt").returncode == 0, "liste.txt -> liste.gpx")
with open("liste.rte", "rb") as f:
    expected = routes(f.read())
lint = run("xmllint", "--noout", "--schema", schema, "liste.gpx")
check(lint.returncode == 0, "xmllint --schema: " + lint.stderr.decode())

with open("liste.gpx", encoding="utf-8") as f:
    parsed = gpxpy.parse(f)
check(len(parsed.routes) == 1 and parsed.routes[0].name == "liste", "gpxpy: one route named liste")
read = [(p.latitude, p.longitude) for p in parsed.routes[0].points]
check(read == [(float(a), float(b)) for a, b in expected], f"gpxpy: {read} != {expected}")

babel = run("gpsbabel", "-r", "-i", "gpx", "-f", "liste.gpx", "-o", "unicsv", "-F", "-")
check(babel.returncode == 0, "gpsbabel liest liste.gpx: " + babel.stderr.decode())
rows = [line.split(",") for line in babel.stdout.decode().splitlines()]
header = rows[0]
lat, lon = header.index("Latitude"), header.index("Longitude")
read = [(decimal.Decimal(r[lat]), decimal.Decimal(r[lon])) for r in rows[1:]]
check(read == [(decimal.Decimal(a), decimal.Decimal(b)) for a, b in expected],
      f"gpsbabel: {read} != {expected}")

# GPX from gpsbabel, made from a CSV of points with names and elevations.
points = [("48.1234567", "11.7654321", "Start", "520"), ("48.2", "11.8", "A & B", "530.5"),
          ("-48.99999999", "-11.000001", "Süd", "-3"), ("0.5", "179.123456789", "Ost", "0")]
with open("punkte.csv", "w", encoding="utf-8") as f:
    f.write("Latitude,Longitude,Name,Altitude\n")
    for p in points:
        f.write(",".join(p) + "\n")


def converted(path, *options):
    result = run(rte, *options, "-o", "-", path)
    check(result.returncode == 0, f"kerbo-rte {path}: {result.stderr.decode()}")
    return routes(result.stdout)


def as_written(values):
    return [(cut(repr_number(a)), cut(repr_number(b))) for a, b in values]


def repr_number(value):
    return format(decimal.Decimal(str(value)), "f")


for version in ("1.0", "1.1"):
    for kind, transform in (("waypoints", ()), ("routes", ("-x", "transform,rte=wpt,del")),
                            ("tracks", ("-x", "transform,trk=wpt,del"))):
        name = f"babel-{version}-{kind}.gpx"
        # gpsbabel reads the CSV as waypoints; its transform filter makes
        # a route or a track of them.
        made = run("gpsbabel", "-i", "unicsv", "-f", "punkte.csv", *transform,
                   "-o", f"gpx,gpxver={version}", "-F", name)
        check(made.returncode == 0, f"gpsbabel macht {name}: {made.stderr.decode()}")
        with open(name, encoding="utf-8") as f:
            parsed = gpxpy.parse(f)
        if kind == "waypoints":
            want = [(p.latitude, p.longitude) for p in parsed.waypoints]
        elif kind == "routes":
            want = [(p.latitude, p.longitude) for r in parsed.routes for p in r.points]
        else:
            want = [(p.latitude, p.longitude) for t in parsed.tracks for s in t.segments for p in s.points]
        check(len(want) == len(points), f"{name}: {len(want)} Punkte")
        got = converted(name)
        check(got == converted(name, "--points=" + kind), f"{name}: --points={kind}")
        for (a, b), (x, y) in zip(got, want):
            check(abs(decimal.Decimal(a) - decimal.Decimal(str(x))) < decimal.Decimal("0.00001") and
                  abs(decimal.Decimal(b) - decimal.Decimal(str(y))) < decimal.Decimal("0.00001") and
                  len(a.partition(".")[2]) <= 5 and len(b.partition(".")[2]) <= 5,
                  f"{name}: {a},{b} gegen {x},{y}")

# Several track segments, in GPX 1.1 by hand and in GPX 1.0 through gpsbabel.
with open("segmente.gpx", "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0"?>\n<gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1">'
            '<trk><trkseg><trkpt lat="1.1234567" lon="2"/><trkpt lat="3" lon="4"/></trkseg>'
            '<trkseg><trkpt lat="5" lon="6.7654321"/></trkseg></trk>'
            '<trk><trkseg><trkpt lat="-7" lon="-8"/></trkseg></trk></gpx>\n')
lint = run("xmllint", "--noout", "--schema", schema, "segmente.gpx")
check(lint.returncode == 0, "segmente.gpx ist gültig: " + lint.stderr.decode())
want = [("1.12345", "2"), ("3", "4"), ("5", "6.76543"), ("-7", "-8")]
check(converted("segmente.gpx") == want, "segmente.gpx")
made = run("gpsbabel", "-t", "-i", "gpx", "-f", "segmente.gpx", "-o", "gpx,gpxver=1.0", "-F", "segmente-1.0.gpx")
check(made.returncode == 0, "gpsbabel segmente-1.0.gpx")
with open("segmente-1.0.gpx", encoding="utf-8") as f:
    text = f.read()
check(text.count("<trkseg>") == 3, "gpsbabel keeps the segments")
got = converted("segmente-1.0.gpx")
check([(decimal.Decimal(a), decimal.Decimal(b)) for a, b in got] ==
      [(decimal.Decimal(a), decimal.Decimal(b)) for a, b in want], f"segmente-1.0.gpx: {got}")

# Round trip through gpsbabel: our GPX, rewritten by gpsbabel, gives our route file.
made = run("gpsbabel", "-r", "-i", "gpx", "-f", "liste.gpx", "-o", "gpx,gpxver=1.1", "-F", "babel-liste.gpx")
check(made.returncode == 0, "gpsbabel liste.gpx -> babel-liste.gpx")
got = converted("babel-liste.gpx")
check([(decimal.Decimal(a), decimal.Decimal(b)) for a, b in got] ==
      [(decimal.Decimal(a), decimal.Decimal(b)) for a, b in expected], f"babel-liste.gpx: {got}")

os.chdir("/")
shutil.rmtree(work)
print(f"{checks - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)
