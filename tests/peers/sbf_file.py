#!/usr/bin/env python3
"""Writes scope files (.sbf) as the unit's scope records them, and checks
CSV exports of them.

A scope file is an ASCII header followed by raw samples:

    <scope-binary-file-header>
    <info number_of_data_points="N" ...>
    <trigger-time>T</trigger-time>
    <time-between-samples>P</time-between-samples>
    <column-headers>CR LF name,name,... CR LF</column-headers>
    <line-format>CR LF fmt,fmt,... CR LF</line-format>
    </info>
    </scope-binary-file-header>CR LF
    samples

Every sample is 4 bytes, big-endian, one per column and point, point after
point, with no values for the "Time(s)" column. Formats: "%lu" and "%lx"
unsigned 32-bit, "%ld" signed 32-bit, "%f" IEEE single precision.

Use as a module (build(...)) or from the command line:

    sbf_file.py write OUT.sbf SPEC.json      # or SPEC as inline JSON
    sbf_file.py check-csv OUT.csv EXPECTED.json

SPEC keys (all optional):
    columns   list of names, default ["Time(s)", "Forward Power"]
    formats   list of format texts, default "%lu" for Time(s), "%f" else
    points    the announced point count (text or number), default 10
    written   how many points to write samples for, default points
    trigger   trigger time text, default "-0.001"
    period    sample period text, default "0.000002"
    values    {column name: [values per point]} for explicit samples;
              other columns get a deterministic ramp (see ramp())
    raw_hex   the sample block as hex, in place of generated samples
    extra_hex bytes appended after the samples
    cut       bytes removed from the end of the file
    drop      header elements to leave out: "info", "points",
              "points_quote", "columns", "columns_cr", "trigger",
              "trigger_end", "period", "period_end", "formats",
              "formats_cr", "end"
    seed      for "random": bytes of this many random samples (and a random
              header cut) in place of everything else
"""
import csv
import json
import random
import struct
import sys

TIME_COLUMN = "Time(s)"


def ramp(fmt, point, k):
    """The generated value of data column k (0-based, Time(s) left out) at a
    point: distinct per column and point and exact in its format."""
    if fmt in ("%lu", "%lx"):
        return (point * 7 + k * 100003 + 4000000000 * (k % 2)) % 4294967296
    if fmt == "%ld":
        return ((point * 13 - 50000 * (k + 1)) + 2147483648) % 4294967296 - 2147483648
    return float(struct.unpack(">f", struct.pack(">f", point * 0.25 - k * 1.5 + 0.125))[0])


def pack(fmt, value):
    if fmt in ("%lu", "%lx"):
        return struct.pack(">I", int(value) % 4294967296)
    if fmt == "%ld":
        return struct.pack(">i", int(value))
    return struct.pack(">f", float(value))


def header(columns, formats, points, trigger, period, drop):
    crlf = "\r\n"
    # Each element, with the text that closes it; an element whose closing
    # text is dropped goes last and ends the file, so no later marker can
    # stand in for the missing one.
    elements = [
        ("points", "number_of_data_points=\"" + str(points), "\" >" + crlf, "points_quote"),
        ("trigger", "<trigger-time>" + str(trigger), "</trigger-time>" + crlf, "trigger_end"),
        ("period", "<time-between-samples>" + str(period), "</time-between-samples>" + crlf, "period_end"),
        ("columns", "<column-headers>" + crlf + ",".join(columns), crlf + "</column-headers>" + crlf,
         "columns_cr"),
        ("formats", "<line-format>" + crlf + ",".join(formats), crlf + "</line-format>" + crlf,
         "formats_cr"),
    ]
    parts = ["<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", crlf, "<scope-binary-file-header>", crlf]
    parts.append("<inf " if "info" in drop else "<info ")
    parts.append("unit=\"scope\" ")
    short = None
    for key, body, closing, cut in elements:
        if key in drop:
            continue
        if cut in drop:
            short = body
            continue
        parts += [body, closing]
    if short is not None:
        parts.append(short)
        return "".join(parts).encode("latin-1")
    parts += ["</info>", crlf]
    if "end" not in drop:
        parts += ["</scope-binary-file-header>", crlf]
    return "".join(parts).encode("latin-1")


def build(spec):
    columns = spec.get("columns", [TIME_COLUMN, "Forward Power"])
    formats = spec.get("formats", ["%lu" if c == TIME_COLUMN else "%f" for c in columns])
    points = spec.get("points", 10)
    drop = spec.get("drop", [])
    if "seed" in spec:
        rng = random.Random(spec["seed"])
        head = header(columns, formats, points, spec.get("trigger", "-0.001"),
                      spec.get("period", "0.000002"), drop)
        head = head[: rng.randint(0, len(head))] if rng.random() < 0.5 else head
        return head + bytes(rng.getrandbits(8) for _ in range(4 * rng.randint(0, 400) + rng.randint(0, 3)))
    out = bytearray(header(columns, formats, points, spec.get("trigger", "-0.001"),
                           spec.get("period", "0.000002"), drop))
    if {"points_quote", "trigger_end", "period_end", "columns_cr", "formats_cr"} & set(drop):
        return bytes(out)  # the file ends inside its header
    if "raw_hex" in spec:
        out += bytes.fromhex(spec["raw_hex"])
    else:
        written = int(spec.get("written", points))
        explicit = spec.get("values", {})
        data = [(c, f) for c, f in zip(columns, formats) if c != TIME_COLUMN]
        for p in range(written):
            for k, (c, f) in enumerate(data):
                v = explicit[c][p] if c in explicit else ramp(f, p, k)
                out += pack(f, v)
    out += bytes.fromhex(spec.get("extra_hex", ""))
    cut = int(spec.get("cut", 0))
    if cut:
        del out[-cut:]
    return bytes(out)


def load_json(arg):
    if arg.lstrip().startswith("{") or arg.lstrip().startswith("["):
        return json.loads(arg)
    with open(arg, encoding="utf-8") as f:
        return json.load(f)


def check_csv(csv_path, expected):
    """expected: {"names": [...], "rows": [[...], ...]} with the decoded
    doubles. Each cell must be the value written to 15 significant digits."""
    with open(csv_path, "rb") as f:
        raw = f.read()
    lines = raw.split(b"\r\n")
    if lines[-1] != b"" or any(b"\n" in l or b"\r" in l for l in lines[:-1]):
        return "line ends are not CR LF throughout"
    with open(csv_path, newline="", encoding="latin-1") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != expected["names"]:
        return "header row %r, expected %r" % (rows[0] if rows else None, expected["names"])
    body = rows[1:]
    if len(body) != len(expected["rows"]):
        return "%d data rows, expected %d" % (len(body), len(expected["rows"]))
    for i, (got, want) in enumerate(zip(body, expected["rows"])):
        if len(got) != len(want):
            return "row %d has %d cells, expected %d" % (i, len(got), len(want))
        for j, (g, w) in enumerate(zip(got, want)):
            if float(g) != float("%.15g" % w):
                return "row %d cell %d is %r, expected %r" % (i, j, g, w)
    return None


def main(argv):
    if len(argv) == 4 and argv[1] == "write":
        with open(argv[2], "wb") as f:
            f.write(build(load_json(argv[3])))
        return 0
    if len(argv) == 4 and argv[1] == "check-csv":
        problem = check_csv(argv[2], load_json(argv[3]))
        if problem:
            print(problem)
            return 1
        print("OK")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
