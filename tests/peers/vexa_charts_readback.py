#!/usr/bin/python3
"""Reads the data files of a work station's scatter plot, pulse-edge plot
and Smith chart back with the csv module and checks every point against
vexa_unit.py's --chart-formula: get-list reply n (0 to CYCLES - 1) gave
each item chart_value(entry, n), so each written series must hold exactly
the points of replies 0 .. CYCLES - 1 in order, without one lost, doubled
or changed. A point a --chart-fault made bad must be missing where the
value was not a number or infinite; a huge value may be kept or dropped.

  strip FILE     each axis: its item's value of every reply
  scatter FILE   each series: (X item, Y item) of every reply
  pulse FILE     each series: (Scatter Time word w, its item's word w) for
                 every reply and every scatter-time word, 0 where the item
                 has no such word
  smith FILE     each channel K: |GammaK| and <GammaK of every reply; Gamma
                 and impedance agreeing with cmath (smith_csv_readback.py)

Usage: vexa_charts_readback.py KIND FILE --cycles N [--fault KIND=EVERY]...
Prints "OK <series> <rows of each series, comma-separated>" or
"FAIL <reason>" and exits with 0 or 1.
"""
import argparse
import contextlib
import csv
import io
import math
import struct
import sys

import smith_csv_readback
import vexa_unit


def same(text, want):
    if want is None:
        # A chart may keep a value it does not draw; it writes what it kept.
        try:
            return not math.isfinite(float(text))
        except ValueError:
            return False
    if isinstance(want, tuple):
        want = want[1]
    if text in ("True", "False"):
        return (text == "True") == bool(want)
    got = float(text)
    # The files write seven significant digits.
    return abs(got - want) <= 1e-6 * max(1.0, abs(want)) + 1e-6


def entries():
    return {e["description"]: e for e in vexa_unit.chart_table(vexa_unit.DEFAULT_TABLE)["gets"]}


def value_of(e, n, faults, word=None):
    """The value the unit sent, None where it was not a number or infinite
    (never shown), or ("huge", v) where the view may drop it."""
    unit = type("U", (), {})()
    unit.table = {"gets": [e]}
    unit.values = [None]
    unit.chart_faults = faults
    vexa_unit.move_chart_values(unit, n)
    raw = unit.values[0]
    if e.get("type") == 1:
        return raw[0] == 0xA5
    if e.get("type") == 4:
        words = [struct.unpack("<f", raw[i:i + 4])[0] for i in range(0, len(raw), 4)]
    else:
        step = 4 if e.get("width") == 5 else len(raw)
        words = [int.from_bytes(raw[i:i + step], "little", signed=e.get("type") == 3) for i in range(0, len(raw), step)]
    v = words[word or 0] if word is None or word < len(words) else 0.0
    if isinstance(v, float) and not math.isfinite(v):
        return None
    if isinstance(v, float) and abs(v) > 1e30:
        return ("huge", v)
    return v


def walk(rows, expected, match):
    """Matches the rows, in order, to the expected points; an expected point
    that is droppable may be missing. Returns a fault or None."""
    r = 0
    for k, (want, droppable) in enumerate(expected):
        if r < len(rows) and match(rows[r], want):
            r += 1
        elif not droppable:
            got = rows[r] if r < len(rows) else "<end>"
            return "point %d: %r where %r was due" % (k, got, want)
    if r != len(rows):
        return "%d rows more than the replies gave: first %r" % (len(rows) - r, rows[r])
    return None


def data_rows(path):
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    lines = text.split("\r\n")
    if "<DATA>" not in lines:
        raise ValueError("no <DATA> line")
    rows = list(csv.reader("\r\n".join(lines[lines.index("<DATA>") + 1:]).splitlines()))
    return [row[:-1] if row and row[-1] == "" else row for row in rows]


def check_blocks(path, width, check):
    """Runs check(headers, points, table) on every block of `width` columns
    (one per written series, axis or channel); it returns a fault or None."""
    rows = data_rows(path)
    columns, body = rows[0], rows[1:]
    if len(columns) % width or not columns:
        return "column line %r" % columns
    table = entries()
    counts = []
    for k in range(len(columns) // width):
        cells = slice(width * k, width * k + width)
        points = [row[cells] for row in body if any(row[cells])]
        fault = check(columns[cells], points, table)
        if fault:
            return "block %d: %s" % (k, fault)
        counts.append(len(points))
    print("OK %d %s" % (len(counts), ",".join(map(str, counts))))
    return None


def xy_series(cycles, faults, pulse):
    def check(headers, points, table):
        x_item, y_item = headers[2].rsplit(" X", 1)[0], headers[3].rsplit(" Y", 1)[0]
        if x_item not in table or y_item not in table:
            return "items %r, %r" % (headers[2], headers[3])
        expected = []
        for n in range(cycles):
            for w in (range(len(table[x_item]["value"])) if pulse else [None]):
                x = value_of(table[x_item], n, faults, w)
                y = value_of(table[y_item], n, faults, w)
                droppable = x is None or y is None or isinstance(x, tuple) or isinstance(y, tuple)
                expected.append(((x, y), droppable))
        return walk(points, expected, lambda row, want: same(row[2], want[0]) and same(row[3], want[1]))
    return check


def strip_axis(cycles, faults):
    def check(headers, points, table):
        item = headers[2].rsplit(" Y", 1)[0]
        if item not in table:
            return "item %r" % headers[2]
        expected = []
        for n in range(cycles):
            v = value_of(table[item], n, faults)
            expected.append((v, v is None or isinstance(v, tuple)))
        return walk(points, expected, lambda row, want: same(row[2], want))
    return check


def smith_channel(cycles, faults):
    def check(headers, points, table):
        k = headers[0][5:]
        mag_e, ang_e = table.get("|Gamma%s|" % k), table.get("<Gamma%s" % k)
        if not mag_e or not ang_e:
            return "channel header %r" % headers[0]
        expected = []
        for n in range(cycles):
            m, a = value_of(mag_e, n, faults), value_of(ang_e, n, faults)
            expected.append(((m, a), m is None or isinstance(m, tuple)))

        def match(row, want):
            m, a = want
            return same(row[4], m) and abs((float(row[6]) - a + 180) % 360 - 180) <= 1e-4
        return walk(points, expected, match)
    return check


def check_smith(path, cycles, faults):
    with contextlib.redirect_stdout(io.StringIO()):
        fault = smith_csv_readback.main(path)
    return fault or check_blocks(path, 9, smith_channel(cycles, faults))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("kind", choices=("strip", "scatter", "pulse", "smith"))
    ap.add_argument("file")
    ap.add_argument("--cycles", type=int, required=True)
    ap.add_argument("--fault", action="append", default=[], metavar="KIND=EVERY")
    args = ap.parse_args(argv)
    faults = {}
    for given in args.fault:
        kind, _, every = given.partition("=")
        faults[kind] = int(every)
    try:
        if args.kind == "smith":
            fault = check_smith(args.file, args.cycles, faults)
        elif args.kind == "strip":
            fault = check_blocks(args.file, 3, strip_axis(args.cycles, faults))
        else:
            fault = check_blocks(args.file, 4, xy_series(args.cycles, faults, args.kind == "pulse"))
    except (OSError, ValueError, IndexError) as e:
        fault = "%s: %s" % (type(e).__name__, e)
    if fault:
        print("FAIL " + fault)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
