#!/usr/bin/python3
"""Reads a Smith chart data file back with the csv module and checks it.

The file is Latin-1 text: a header block ending in "<DATA>", a column line
of nine headers per channel, each followed by a comma, then rows of nine
fields per channel. For every filled block the Gamma and impedance fields
must agree with cmath worked out from the stored magnitude and angle
(Z = 50 (1 + G) / (1 - G); an open circuit, G = 1, reads "inf").

Prints "OK <channels> <rows> <filled blocks>" or "FAIL <reason>" and exits
with 0 or 1.

Usage: smith_csv_readback.py <file>
"""
import cmath
import csv
import math
import sys


def close(a, b, tol=1e-9):
    if math.isinf(b):
        return math.isinf(a)
    return abs(a - b) <= tol * max(1.0, abs(b))


def main(path):
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("latin-1")
    lines = text.split("\r\n")
    if "<DATA>" not in lines:
        return "no <DATA> line"
    body = "\r\n".join(lines[lines.index("<DATA>") + 1:])
    rows = list(csv.reader(body.splitlines()))
    if not rows:
        return "no column line"
    columns = rows[0]
    if columns == []:
        if len(rows) != 1:
            return "rows without columns"
        print("OK 0 0 0")
        return None
    if len(columns) % 9 != 1 or columns[-1] != "":
        return "column line has %d fields" % len(columns)
    channels = len(columns) // 9
    for c in range(channels):
        if columns[9 * c + 6] != "Gamma Phase %s (\u00b0)" % columns[9 * c][5:]:
            return "degree header %r" % columns[9 * c + 6]
    filled = 0
    for n, row in enumerate(rows[1:], 1):
        if len(row) != 9 * channels:
            return "row %d has %d fields" % (n, len(row))
        for c in range(channels):
            block = row[9 * c:9 * c + 9]
            if all(f == "" for f in block):
                continue
            filled += 1
            re, im, mag, ang, deg, zr, zi = (float(f) for f in block[2:])
            float(block[1])
            g = cmath.rect(mag, ang)
            if not (close(re, g.real, 1e-12) and close(im, g.imag, 1e-12)):
                return "row %d channel %d gamma %r against %r" % (n, c, (re, im), g)
            if not close(deg, math.degrees(ang)):
                return "row %d channel %d degrees" % (n, c)
            if re == 1.0 and im == 0.0:
                z = complex(math.inf, math.inf)
            else:
                z = 50 * (1 + complex(re, im)) / (1 - complex(re, im))
            if not (close(zr, z.real, 1e-7) and close(zi, z.imag, 1e-7)):
                return "row %d channel %d impedance %r against %r" % (n, c, (zr, zi), z)
    print("OK %d %d %d" % (channels, len(rows) - 1, filled))
    return None


if __name__ == "__main__":
    fault = main(sys.argv[1])
    if fault:
        print("FAIL " + fault)
        sys.exit(1)
