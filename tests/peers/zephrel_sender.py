#!/usr/bin/python3
"""A simulated Zephrel unit: sends Zephrel sample packets over UDP to
127.0.0.1 on a given port.

A packet is one datagram of exactly 560 bytes: ten sample records of 56
bytes back to back, every field four bytes wide, most significant byte
first. A record holds, for pulse high and then pulse low, the real and
imaginary voltage, the real and imaginary current (IEEE 754 singles), the
frequency (unsigned 32-bit) and the setpoint (single); then the status
and the timestamp (unsigned 32-bit).

The values of record r of packet p (r counted over all packets sent,
k = 10 p + r):
  pulse high: V = (50 + k % 100) + 5j, I = 1 + 0j, f = 13560000 + k,
              setpoint = 100 + (k % 7)
  pulse low:  V = (25 + k % 50) - 2.5j, I = 0.5 + 0j, f = 13560000 - k,
              setpoint = 10 + (k % 3)
  status = k * 3 (mod 2^32), timestamp = 1000 + k
With --nan every real voltage and every setpoint is a NaN.

Usage:
  zephrel_sender.py --port N [--rate PPS] [--count N] [--burst N]
                    [--wrong-size BYTES] [--nan] [--record FILE]

  --rate       packets per second (default 100); 0 sends as fast as it can
  --count      packets to send (default 100); 0 sends until stopped
  --burst      send this many packets back to back first, then go on at
               the rate
  --wrong-size after every good packet also send one datagram of this many
               bytes (filled with 0xA5)
  --record     write every record sent to this CSV file: one row per
               record, the 14 values in channel order, as the singles
               and unsigned values were sent

Prints "SENDING <port>" when it starts and "SENT <packets>" when done.
"""
import argparse
import csv
import socket
import struct
import sys
import time

RECORD = struct.Struct(">ffffIf" "ffffIf" "II")
assert RECORD.size == 56


def single(x):
    """The value as a single-precision float carries it."""
    return struct.unpack(">f", struct.pack(">f", x))[0]


def record_values(k, nan):
    bad = float("nan") if nan else None
    high = [bad if nan else 50.0 + k % 100, 5.0, 1.0, 0.0, (13560000 + k) & 0xFFFFFFFF,
            bad if nan else 100.0 + k % 7]
    low = [bad if nan else 25.0 + k % 50, -2.5, 0.5, 0.0, (13560000 - k) & 0xFFFFFFFF,
           bad if nan else 10.0 + k % 3]
    return high + low + [(k * 3) & 0xFFFFFFFF, (1000 + k) & 0xFFFFFFFF]


def packet(p, nan):
    records = []
    data = b""
    for r in range(10):
        v = record_values(10 * p + r, nan)
        data += RECORD.pack(*v)
        records.append(v)
    assert len(data) == 560
    return data, records


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, required=True)
    ap.add_argument("--rate", type=float, default=100.0)
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--burst", type=int, default=0)
    ap.add_argument("--wrong-size", type=int, default=0)
    ap.add_argument("--nan", action="store_true")
    ap.add_argument("--record")
    a = ap.parse_args()
    if not 1 <= a.port <= 65535:
        ap.error("the port must be 1 to 65535")

    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    target = ("127.0.0.1", a.port)
    writer = None
    out = None
    if a.record:
        out = open(a.record, "w", newline="")
        writer = csv.writer(out)
    print("SENDING %d" % a.port, flush=True)
    sent = 0
    start = time.monotonic()
    try:
        while a.count == 0 or sent < a.count:
            data, records = packet(sent, a.nan)
            sock.sendto(data, target)
            if a.wrong_size > 0:
                sock.sendto(b"\xa5" * a.wrong_size, target)
            if writer:
                for v in records:
                    writer.writerow([repr(single(x)) if isinstance(x, float) else x for x in v])
                out.flush()
            sent += 1
            if sent <= a.burst or a.rate <= 0:
                continue
            # Paced from the start, so the rate holds on average.
            due = start + (sent - a.burst) / a.rate
            delay = due - time.monotonic()
            if delay > 0:
                time.sleep(delay)
    except KeyboardInterrupt:
        pass
    finally:
        if out:
            out.close()
    print("SENT %d" % sent, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
