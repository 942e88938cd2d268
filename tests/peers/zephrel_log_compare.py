#!/usr/bin/python3
"""Reads a Zephrel data log (CSV) back with the csv module and compares it
with the records zephrel_sender.py wrote with --record.

The log is Latin-1 text: a header block ending in "<DATA>", a column line,
then one row per record whose last 14 fields are the 14 channels in
channel order (the fields before them are the date, time and relative
time columns the options chose). Each logged value is a single with up to
seven significant digits, so it must equal the sent value to seven
significant digits (the unsigned fields were logged as singles too).

Prints "OK <rows>" or "FAIL <reason>" and exits with 0 or 1.

Usage: zephrel_log_compare.py <log file> <record file>
"""
import csv
import math
import struct
import sys


def as_single(x):
    return struct.unpack(">f", struct.pack(">f", x))[0]


def same(logged, sent):
    if math.isnan(sent):
        return logged.strip() == "" or "nan" in logged.lower()
    v = float(logged)
    expected = as_single(sent)
    return abs(v - expected) <= 5e-7 * max(1.0, abs(expected))


def main(log_path, record_path):
    with open(log_path, "rb") as f:
        text = f.read().decode("latin-1")
    marker = text.find("<DATA>")
    if marker < 0:
        print("FAIL no <DATA> line")
        return 1
    rows = list(csv.reader(text[marker + len("<DATA>"):].splitlines()))
    rows = [r for r in rows if r]
    if not rows:
        print("FAIL no column line")
        return 1
    # A line ended by a separator has an empty last field.
    trailing = rows[0][-1] == ""
    data = [r[:-1] if trailing else r for r in rows[1:]]
    with open(record_path, newline="") as f:
        sent = [[float(x) for x in r] for r in csv.reader(f) if r]
    if len(data) != len(sent):
        print("FAIL %d rows logged, %d records sent" % (len(data), len(sent)))
        return 1
    for n, (row, rec) in enumerate(zip(data, sent)):
        fields = row[-14:]
        if len(fields) != 14:
            print("FAIL row %d has %d fields" % (n, len(row)))
            return 1
        for c, (a, b) in enumerate(zip(fields, rec)):
            if not same(a, b):
                print("FAIL row %d channel %d: logged %r, sent %r" % (n, c, a, b))
                return 1
    print("OK %d" % len(data))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
