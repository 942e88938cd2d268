#!/usr/bin/python3
"""A simulated VEXA unit for tests and for trying the program by hand.

It speaks the unit's side of the VEXA host protocol: 0x9F alone switches it
into VEXA mode, ESC (0x1B) outside a frame back out. In VEXA mode it answers
request frames (SOT, stuffed payload, stuffed checksum, EOT):

  get-single 0x67 idx_lo idx_hi     -> SOT, stuffed value, stuffed checksum, EOT
  get-list   0x69 list              -> the same with the list's values joined
  put-single 0x68 idx_lo idx_hi data -> ACK, ERR (no such put) or BAD_DATA (wrong size)
  put-list   0x6A list data          -> ACK, or ERR for a list outside 0..2

A request whose checksum is wrong is answered with NACK, and a NACK from the
host is answered with NACK. A get of an entry that carries "upload" answers
the byte count of that table image and arms it: the host's next ACK starts
the block upload (SOT/echo, SOB/echo, block, EOB, ACK or NACK, ..., EOT/echo).
A block download (ACK, SOT/echo, SOB/echo, block, EOB -> ACK/NACK, EOT/echo)
is taken after a put of an entry that carries "download".

Get lists start as the table's "lists" and are reprogrammed with the put
"Setup Get List" (index_lo, index_hi, position, list): each such put writes
the get index at that position of the list and makes the list that many
items long, so the items in order and then (0, 0, count, list) leave the
list holding exactly those items. A list number above 2 or an index past
the get table is answered with BAD_DATA.

Transport (first line printed on stdout):
  --tcp            listen on 127.0.0.1, port 0 unless --port; prints "PORT <n>"
  --pty            hold the master of a new pty; prints "PTY <slave path>"
  --baud N         pace both directions like a serial line of N baud (10 bits
                   a byte): an answer starts once the request could have
                   arrived and comes in pieces of 8 bytes at the line's rate

Command table: --table FILE.json (see DEFAULT_TABLE for the format); without
it the built-in table is used. --dump-images DIR writes the two table images
(getput.bin, faultwarn.bin) and exits.

Identity and table switches:
  --serial TEXT, --table-revision N, --software-version N
                   the values of "Unit Serial Number" (index 13), "Table
                   Revision" (5) and "Software Version" (9)
  --announce TABLE=COUNT  the byte count announced for "getput" or
                   "faultwarn" instead of the image's own (0, negative or
                   huge counts; the image sent stays the real one)
  --fail-get DESC  gets of that description are answered with ERR
  --err-put DESC   puts of that description are answered with ERR (noted in
                   the transcript and the put log all the same, nothing stored)
  --slow-put DESC=MS  puts of that description are answered MS milliseconds
                   late (noted in the transcript as they arrive)
  --without DESC   a get of that description is renamed "Spare <index>"
                   (positions stay), a put of it is left out
  --transcript FILE  one line per request answered, in order: "ESC",
                   "VEXA" (0x9F), "GET <index> <description>", "PUT <index>
                   <description> <hex data>", "GETLIST <n>", "PUTLIST <n>",
                   "UPLOAD <table> <bytes>", "UPLOAD DONE <table>",
                   "DOWNLOAD <bytes>", and "FRAME IN TEXT MODE" for the
                   start of a frame (SOT) that arrives outside VEXA mode
  --ramp           each get-list reply adds the number of replies before it
                   to every numeric single-word value (floats too)
  --sine AMPLITUDE:PERIOD
                   every numeric single-word value swings around its own by
                   AMPLITUDE * sin(2 pi n / PERIOD) on get-list reply n
                   (integers rounded); with --ramp the two add up
  --vector-schedule DESC=EVERY:W,W/W,W
                   the vector DESC holds the first set of words for EVERY
                   get-list replies, then the next set, round and round
  --transcript-close  also "CLOSED" when the host closes its end (TCP
                   connection or pty), so a test can tell what arrived
                   before the port closed
  --chart-table    the table gains a multi-word "Scatter Time", "Scatter
                   Level 1" and "Scatter Level 2", the boolean "Interlock
                   Closed" and the gamma pairs "|Gamma1|"/"<Gamma1" and
                   "|Gamma2|"/"<Gamma2" (CHART_GETS)
  --unknown-width CODE
                   a get "Future Value" goes in behind "Upload Get/Put
                   Table" (position 16; the gets after it move up one) and
                   a put "Future Value" behind the first put, both with
                   width code CODE, as a newer firmware may describe a
                   value; a get of it answers CODE zero bytes
  --chart-formula  on get-list reply n those items and Forward Power,
                   Reflected Power, Temperature, Setpoint and Frequency
                   take chart_value(entry, n) (vexa_charts_readback.py
                   checks the charts' files against it)
  --chart-fault KIND=EVERY  every EVERY-th reply carries a bad value:
                   nan-gamma, huge-gamma (|Gamma1|), inf-scatter (Forward
                   Power and word 0 of Scatter Level 1)

Linked puts: a table may hold "links", each {"put": DESC, "get": DESC, "on":
V, "off": V}; a Boolean put of DESC that the unit takes sets that get's value
to "on" for True and "off" for False (for example "Gen On|Off" drives
"Forward1", "Ifc Enable" drives "Ifc Priority Flag" with 165 and 90).

Outside VEXA mode the unit takes QCL text lines ended by CR, echoes each
and answers "*" or "?": "KEY" followed by the unit key (--unit-key DIGITS;
any key without it), "LOD1", "LOD0" and an empty line take "*", anything
else "?"; a line that held non-text bytes gets no answer. The transcript notes "QCL KEY ok" / "QCL KEY bad" (never the key)
and "QCL <line>". With --length-put-index N a 4-byte put of index N is the
image length of a block download that follows (noted "PUT N Image Length
<hex>"), whatever the table holds there; --download-sink FILE appends every
image received.

Misbehaviour: --fault NAME[=RULE], repeatable. RULE is "all" (default),
"first:N" (the first N requests the fault applies to) or "every:N" (every
Nth of them). Names and what they touch:
  drop-byte        get replies: the first byte after SOT is left out
  bad-checksum     get replies: the checksum is off by one
  stray-after-eot  get replies: one extra byte (0x00) follows EOT
  err              gets and puts: ERR instead of the answer
  bad-data         puts: BAD_DATA instead of ACK
  silent           gets and puts: no answer at all (a NACK is still answered)
  mute             nothing is answered in VEXA mode, NACKs included
  trickle          get replies: sent one byte a write, 1 ms apart, as a slow
                   line hands them over
  late             gets and puts: the answer goes out 0.5 s late
  block-nack       block downloads: the unit NACKs a block
  block-bad-checksum  block uploads: the block's checksum is off by one
  single-eot       block uploads: EOT only once after a last full block
  junk-for-nack    a NACK from the host: instead of the NACK answer, a junk
                   byte (0x55) every millisecond for 20 s, as a noisy line
  junk-backlog     gets: 20000 junk bytes (0x55) in front of the reply
"""
import argparse
import json
import math
import os
import struct
import sys
import time

from peer_support import add_transport_arguments, parse_faults, run_transport

ESCAPE, SOT, EOT, SOB, EOB = 0x9F, 0x9D, 0x9B, 0x99, 0x97
ACK, NACK, ERR, BAD_DATA, LEAVE = 0x95, 0x93, 0x91, 0x8F, 0x1B
GET_SINGLE, PUT_SINGLE, GET_LIST, PUT_LIST = 0x67, 0x68, 0x69, 0x6A


def needs_stuffing(b):
    return 0x8F <= b <= 0x9F and (b & 1) == 1


def checksum(data):
    return sum(b ^ (j & 0xFF) for j, b in enumerate(data)) & 0xFF


def stuff(data):
    out = bytearray()
    for b in data:
        if needs_stuffing(b):
            out += bytes((ESCAPE, b - 1))
        else:
            out.append(b)
    return bytes(out)


def unstuff(wire):
    """Bytes between two markers -> (data, received checksum), or None."""
    out = bytearray()
    esc = False
    for b in wire:
        if b == ESCAPE and not esc:
            esc = True
            continue
        out.append((b + 1) & 0xFF if esc else b)
        esc = False
    if esc or not out:
        return None
    return bytes(out[:-1]), out[-1]


# ---------------------------------------------------------------- the table

# Types: 0 reserved, 1 boolean, 2 unsigned, 3 signed, 4 float, 5 string.
# Widths: 0 none, 1..4 bytes, 5 multi (words x 4 bytes).
DEFAULT_TABLE = {
    "gets": [
        {"description": "Unit Status", "type": 2, "width": 2, "value": 0x1234},
        {"description": "Forward Power", "type": 4, "width": 4, "value": 12.5},
        {"description": "Reflected Power", "type": 4, "width": 4, "value": 0.25},
        {"description": "RF On", "type": 1, "width": 1, "value": 0x5A},
        {"description": "Temperature", "type": 3, "width": 2, "value": -40},
        {"description": "Table Revision", "type": 2, "width": 4, "value": 7},
        {"description": "Setpoint", "type": 4, "width": 4, "value": 100.0},
        {"description": "Frequency", "type": 2, "width": 4, "value": 13560000},
        {"description": "Escape Bytes", "type": 2, "width": 4, "bytes": "9f9d9b99"},
        {"description": "Software Version", "type": 2, "width": 4, "value": 10203},
        {"description": "Arc Count", "type": 2, "width": 3, "value": 0x8F9193},
        {"description": "Pulse Times", "type": 2, "width": 5, "words": 3, "value": [1, 2, 3]},
        {"description": "Zero Width", "type": 0, "width": 0},
        {"description": "Unit Serial Number", "type": 5, "width": 5, "words": 8, "value": "SN-0001"},
        {"description": "Upload Fault|Warn Table", "type": 2, "width": 4, "upload": "faultwarn"},
        {"description": "Upload Get/Put Table", "type": 2, "width": 4, "upload": "getput"},
        {"description": "Fault Vector", "type": 2, "width": 5, "words": 2, "value": [0, 0]},
        {"description": "Warning Vector", "type": 2, "width": 5, "words": 2, "value": [0, 0]},
        # The product information the work station reads by description
        # (booleans: 0xA5 True, 0x5A False).
        {"description": "Software Checksum", "type": 2, "width": 2, "value": 0xBEEF},
        {"description": "Software Compile Date", "type": 5, "width": 5, "words": 4, "value": "Dec 17 2026"},
        {"description": "Software Compile Time", "type": 5, "width": 5, "words": 4, "value": "06:30:00"},
        {"description": "Unit Part Number", "type": 5, "width": 5, "words": 4, "value": "PN-4711"},
        {"description": "Product Type", "type": 5, "width": 5, "words": 4, "value": "Pyrance 3000"},
        {"description": "Product ID", "type": 5, "width": 5, "words": 4, "value": "ID-0042"},
        {"description": "Pulsing Capable", "type": 1, "width": 1, "value": 0xA5},
        {"description": "Arc Detection Capable", "type": 1, "width": 1, "value": 0x5A},
        {"description": "Capable Match1", "type": 1, "width": 1, "value": 0xA5},
        {"description": "AFT Algorithm", "type": 2, "width": 2, "value": 3},
        {"description": "Vexa Max List Size", "type": 2, "width": 2, "value": 40},
    ],
    "puts": [
        {"description": "Setpoint", "type": 4, "width": 4},
        {"description": "RF On", "type": 1, "width": 1},
        {"description": "Ifc Enable", "type": 1, "width": 1},
        {"description": "Frequency", "type": 2, "width": 4},
        {"description": "Setup Get List", "type": 2, "width": 4},
        {"description": "Image Length", "type": 2, "width": 4, "download": True},
        {"description": "Gen On|Off", "type": 1, "width": 1},
    ],
    # Get lists as positions in the get table.
    "lists": {"0": [0, 1, 2, 3], "1": [4, 7, 10], "2": []},
    "faults": [
        {"word": 0, "mask": 1, "description": "Over Temperature"},
        {"word": 0, "mask": 2, "description": "Interlock Open"},
        {"word": 1, "mask": 0x80000000, "description": "Supply Fault"},
    ],
    "warnings": [
        {"word": 0, "mask": 16, "description": "High Reflected Power"},
    ],
}


def entry_size(e):
    w = e.get("width", 0)
    return e.get("words", 0) * 4 if w == 5 else w


def encode_value(e):
    n = entry_size(e)
    if "bytes" in e:
        raw = bytes.fromhex(e["bytes"])
    else:
        v = e.get("value", 0)
        t = e.get("type", 0)
        if isinstance(v, list):
            fmt = "<f" if t == 4 else "<i"
            raw = b"".join(struct.pack(fmt, x) for x in v)
        elif isinstance(v, str):
            raw = v.encode("latin-1")
        elif t == 4:
            raw = struct.pack("<f", float(v))
        else:
            raw = (int(v) & 0xFFFFFFFF).to_bytes(4, "little")
    return (raw + bytes(n))[:n]


def text_field(s):
    raw = s.encode("latin-1")[:32]
    return raw + bytes(32 - len(raw))


def command_record(i, e):
    return (struct.pack("<HBBBBB3x", e.get("index", i), e.get("type", 0), e.get("width", 0),
                        e.get("words", 0), e.get("priority", 0), e.get("enduser", 1))
            + text_field(e.get("description", "")))


def getput_image(table):
    gets = b"".join(command_record(i, e) for i, e in enumerate(table["gets"]))
    puts = b"".join(command_record(i, e) for i, e in enumerate(table["puts"]))
    return struct.pack("<I", len(gets)) + gets + puts


def faultwarn_record(e):
    return struct.pack("<2xBI", e.get("word", 0), e.get("mask", 0) & 0xFFFFFFFF) + text_field(e.get("description", ""))


def faultwarn_image(table):
    faults = b"".join(faultwarn_record(e) for e in table.get("faults", []))
    warns = b"".join(faultwarn_record(e) for e in table.get("warnings", []))
    return struct.pack("<I", len(faults)) + faults + warns


# ---------------------------------------------------------------- faults

FAULT_NAMES = ("drop-byte", "bad-checksum", "stray-after-eot", "err", "bad-data", "silent", "mute", "trickle", "late",
               "block-nack", "block-bad-checksum", "single-eot", "junk-for-nack", "junk-backlog")
JUNK = 0x55


# ---------------------------------------------------------------- the unit

class Unit:
    """The unit's protocol side. feed() takes received bytes; whatever the
    unit answers is appended to self.out."""

    def __init__(self, table, faults, log):
        self.table = table
        self.faults = faults
        self.log = log
        self.out = bytearray()
        self.pace = 0.0            # seconds between the bytes of the next answer
        self.delay = 0.0           # seconds before the next answer goes out
        self.vexa_mode = False
        self.qcl_line = bytearray()  # QCL text outside VEXA mode, up to CR
        self.qcl_junk = False      # the line so far held a byte that is not text
        self.unit_key = None       # the key "KEY" expects; None takes any
        self.length_put_index = None  # a 4-byte put here arms a block download
        self.frame = None          # bytes of a request frame being received
        self.values = [encode_value(e) for e in table["gets"]]
        self.put_values = [bytes(entry_size(e)) for e in table["puts"]]
        self.lists = {int(k): list(v) for k, v in table.get("lists", {}).items()}
        self.images = {"getput": getput_image(table), "faultwarn": faultwarn_image(table)}
        self.armed_upload = None   # image waiting for the host's ACK
        self.armed_download = 0    # byte count the host announced
        self.transfer = None       # a running block transfer (generator)
        self.downloads = []        # images received by block download
        self.requests = 0
        self.announce = {}         # table name -> byte count to announce
        self.fail_gets = set()     # descriptions whose gets answer ERR
        self.err_puts = set()      # descriptions whose puts answer ERR
        self.slow_puts = {}        # description -> seconds before the answer
        self.transcript = None     # file the requests are written to
        # Extension point: put handlers by description, called with the data
        # before it is stored; they return the answer byte.
        self.put_handlers = {"Setup Get List": Unit.setup_get_list}
        self.list_slots = {n: list(v) + [0] * (256 - len(v)) for n, v in self.lists.items()}

    def note(self, line):
        if self.transcript:
            with open(self.transcript, "a", encoding="latin-1") as f:
                f.write(line + "\n")

    def fault(self, name):
        f = self.faults.get(name)
        return f is not None and f.hit()

    def send(self, data):
        self.out += bytes(data)

    def feed(self, data):
        for b in data:
            self.feed_byte(b)

    def feed_byte(self, b):
        if self.transfer is not None:
            try:
                self.transfer.send(b)
            except StopIteration:
                self.transfer = None
            return
        if not self.vexa_mode:
            if b == ESCAPE:
                self.vexa_mode = True
                self.frame = None
                self.log("enter VEXA mode")
                self.note("VEXA")
            elif b == LEAVE:
                self.note("ESC")
            elif b == 0x0D:
                line, self.qcl_line = bytes(self.qcl_line).decode("latin-1"), bytearray()
                junk, self.qcl_junk = self.qcl_junk, False
                # A line that held binary bytes (a frame sent to a unit
                # outside VEXA mode) is not a command: no answer.
                if not junk:
                    self.qcl_command(line)
            elif 0x20 <= b < 0x7F and len(self.qcl_line) < 256:
                self.qcl_line.append(b)
            else:
                if b == SOT:
                    # A host that sends a frame before 0x9F: the unit, still
                    # in text mode, can never answer it.
                    self.note("FRAME IN TEXT MODE")
                self.qcl_junk = True
            return
        if self.frame is not None:
            if b == EOT:
                frame, self.frame = self.frame, None
                self.request(frame)
            elif b == SOT:
                self.frame = bytearray()
            else:
                self.frame.append(b)
            return
        if b == SOT:
            self.frame = bytearray()
        elif b == NACK:
            if self.fault("junk-for-nack"):
                self.send([JUNK] * 20000)
                self.pace = 0.001
            elif not self.fault("mute"):
                self.send([NACK])
        elif b == LEAVE:
            self.vexa_mode = False
            self.log("leave VEXA mode")
            self.note("ESC")
        elif b == ACK and self.armed_upload is not None:
            (name, image), self.armed_upload = self.armed_upload, None
            self.note("UPLOAD %s %d" % (name, len(image)))
            self.start_transfer(self.upload(image, name))
        elif b == ERR:
            self.armed_upload = None
        # anything else between frames is ignored

    def qcl_command(self, line):
        """A QCL text line outside VEXA mode: echoed, then "*" or "?"."""
        if line.startswith("KEY"):
            ok = self.unit_key is None or line[3:] == self.unit_key
            self.note("QCL KEY " + ("ok" if ok else "bad"))  # the key itself never reaches the transcript
        else:
            ok = line in ("LOD1", "LOD0", "")
            self.note("QCL " + line)
        self.log("QCL %s -> %s" % ("KEY" if line.startswith("KEY") else repr(line), "*" if ok else "?"))
        self.send((line + "\r\n" + ("*" if ok else "?")).encode("latin-1"))

    def start_transfer(self, gen):
        self.transfer = gen
        next(gen)

    def request(self, wire):
        parsed = unstuff(wire)
        if parsed is None or checksum(parsed[0]) != parsed[1] or not parsed[0]:
            self.log("bad request frame " + wire.hex())
            self.send([NACK])
            return
        payload = parsed[0]
        self.requests += 1
        self.log("request " + payload.hex())
        code = payload[0]
        if self.fault("mute") or self.fault("silent"):
            return
        if self.fault("late"):
            self.delay = 0.5
        if code in (GET_SINGLE, GET_LIST):
            if self.fault("err"):
                self.send([ERR])
                return
            value = self.get_single(payload) if code == GET_SINGLE else self.get_list(payload)
            if self.fault("junk-backlog"):
                self.send([JUNK] * 20000)
            if value is None:
                self.send([ERR])
            else:
                self.reply(value)
        elif code in (PUT_SINGLE, PUT_LIST):
            if self.fault("err"):
                self.send([ERR])
                return
            answer = self.put_single(payload) if code == PUT_SINGLE else self.put_list(payload)
            if answer == ACK and self.fault("bad-data"):
                answer = BAD_DATA
            self.send([answer])
        else:
            self.send([ERR])

    def get_single(self, p):
        if len(p) != 3:
            return None
        i = p[1] | (p[2] << 8)
        if i >= len(self.values):
            return None
        e = self.table["gets"][i]
        self.note("GET %d %s" % (i, e.get("description", "")))
        if e.get("description") in self.fail_gets:
            return None
        if "upload" in e:
            image = self.images[e["upload"]]
            self.armed_upload = (e["upload"], image)
            count = self.announce.get(e["upload"], len(image))
            return struct.pack("<I", count & 0xFFFFFFFF)[:entry_size(e)]
        return self.values[i]

    def get_list(self, p):
        if len(p) == 2:
            self.note("GETLIST %d" % p[1])
        if len(p) != 2 or p[1] not in self.lists:
            return None
        self.move_values()
        return b"".join(self.values[i] for i in self.lists[p[1]] if i < len(self.values))

    # -------------------------------------------------- values that move
    # Each get-list reply counts; --ramp adds the count to every numeric
    # single-word value, --vector-schedule steps a vector through its words.

    list_replies = 0
    ramp = False
    sine = None                # (amplitude, period) for --sine
    vector_schedule = ()       # (description, every, [words, ...]) per vector
    chart_formula = False      # --chart-formula
    chart_faults = {}          # --chart-fault: kind -> every

    def move_values(self):
        n = self.list_replies
        self.list_replies += 1
        gets = self.table["gets"]
        if self.ramp or self.sine:
            shift = float(n) if self.ramp else 0.0
            if self.sine:
                amplitude, period = self.sine
                shift += amplitude * math.sin(2 * math.pi * n / period)
            for k, e in enumerate(gets):
                if e.get("type") in (2, 3, 4) and e.get("width") in (1, 2, 3, 4) and not e.get("upload"):
                    moved = dict(e)
                    base = e.get("value", 0)
                    moved["value"] = (float(base) + shift) if e.get("type") == 4 else int(base) + round(shift)
                    self.values[k] = encode_value(moved)
        if self.chart_formula:
            move_chart_values(self, n)
        for description, every, steps in self.vector_schedule:
            words = steps[(n // every) % len(steps)]
            for k, e in enumerate(gets):
                if e.get("description") == description:
                    moved = dict(e)
                    moved["value"] = words
                    self.values[k] = encode_value(moved)

    def put_single(self, p):
        if len(p) < 3:
            return ERR
        i = p[1] | (p[2] << 8)
        data = bytes(p[3:])
        if i == self.length_put_index and len(data) == 4:
            # The software downloads announce the image length at a fixed
            # index, whatever the table holds there.
            self.note("PUT %d Image Length %s" % (i, data.hex()))
            self.armed_download = struct.unpack("<I", data)[0]
            self.start_transfer(self.download(self.armed_download))
            return ACK
        if i >= len(self.put_values):
            return ERR
        e = self.table["puts"][i]
        self.note("PUT %d %s %s" % (i, e.get("description", ""), data.hex()))
        self.delay = max(self.delay, self.slow_puts.get(e.get("description"), 0.0))
        if e.get("description") in self.err_puts:
            return ERR
        if len(data) != entry_size(e):
            return BAD_DATA
        handler = self.put_handlers.get(e["description"])
        if handler is not None:
            answer = handler(self, data)
            if answer != ACK:
                return answer
        self.put_values[i] = data
        # A put reads back through the get of the same description.
        for k, g in enumerate(self.table["gets"]):
            if g.get("description") == e["description"] and entry_size(g) == len(data):
                self.values[k] = data
        self.apply_links(e["description"], data)
        if e.get("download"):
            self.armed_download = struct.unpack("<I", (data + bytes(4))[:4])[0]
            self.start_transfer(self.download(self.armed_download))
        return ACK

    def apply_links(self, description, data):
        for link in self.table.get("links", []):
            if link.get("put") != description:
                continue
            value = link.get("on") if data[:1] == b"\xa5" else link.get("off")
            for k, g in enumerate(self.table["gets"]):
                if g.get("description") == link.get("get"):
                    self.values[k] = encode_value(dict(g, value=value))

    def put_list(self, p):
        if len(p) >= 2:
            self.note("PUTLIST %d" % p[1])
        if len(p) < 2 or p[1] > 2:
            return ERR
        return ACK

    def setup_get_list(self, data):
        index, position, number = data[0] | (data[1] << 8), data[2], data[3]
        if number > 2 or index >= len(self.values):
            return BAD_DATA
        slots = self.list_slots.setdefault(number, [0] * 256)
        slots[position] = index
        self.lists[number] = slots[:position]
        self.log("list %d: %s" % (number, self.lists[number]))
        return ACK

    def reply(self, value):
        wire = bytearray([SOT]) + stuff(value)
        cs = checksum(value)
        if self.fault("bad-checksum"):
            cs = (cs + 1) & 0xFF
        wire += stuff([cs])
        wire.append(EOT)
        if self.fault("drop-byte") and len(wire) > 2:
            del wire[1]
        if self.fault("stray-after-eot"):
            wire.append(0x00)
        if self.fault("trickle"):
            self.pace = 0.001
        self.send(wire)

    # -------------------------------------------------- block transfers
    # Each transfer is a generator fed one received byte at a time.

    def upload(self, image, name=""):
        """Unit -> host. The host has sent ACK already."""
        self.log("upload of %d bytes" % len(image))
        self.send([SOT])
        b = yield
        if b != SOT:
            self.log("upload: no SOT echo (%d)" % b)
            return
        pos = 0
        last_full = False
        while pos < len(image) or (pos == 0 and not image):
            block = image[pos:pos + 256]
            while True:
                self.send([SOB])
                b = yield
                while b not in (SOB, ERR):
                    b = yield
                if b == ERR:
                    return
                cs = checksum(block)
                if self.fault("block-bad-checksum"):
                    cs = (cs + 1) & 0xFF
                self.send(stuff(block) + stuff([cs]) + bytes([EOB]))
                b = yield
                while b not in (ACK, NACK, ERR):
                    b = yield
                if b == ERR:
                    return
                if b == ACK:
                    break
            pos += len(block)
            last_full = len(block) == 256
            if not image:
                break
        self.send([EOT])
        b = yield
        while b not in (EOT, ERR):
            b = yield
        if b == ERR:
            return
        if last_full and not self.fault("single-eot"):
            # After a last full block the host echoes EOT between blocks and
            # then waits for one more EOT, which it echoes as well.
            self.send([EOT])
            b = yield
            while b not in (EOT, ERR):
                b = yield
        self.log("upload done")
        self.note("UPLOAD DONE " + name)

    def download(self, count):
        """Host -> unit, count bytes announced by a put."""
        self.log("download of %d bytes" % count)
        self.note("DOWNLOAD %d" % count)
        self.send([ACK])
        b = yield
        while b != SOT:
            if b == ERR:
                return
            b = yield
        self.send([SOT])
        received = bytearray()
        while True:
            b = yield
            if b == ERR:
                return
            if b == EOT:
                self.send([EOT])
                break
            if b != SOB:
                continue
            self.send([SOB])
            wire = bytearray()
            b = yield
            while b not in (EOB, ERR):
                wire.append(b)
                b = yield
            if b == ERR:
                return
            parsed = unstuff(wire)
            ok = (parsed is not None and len(parsed[0]) <= 256 and checksum(parsed[0]) == parsed[1]
                  and len(received) + len(parsed[0]) <= count)
            if ok and self.fault("block-nack"):
                ok = False
            if ok:
                received += parsed[0]
                self.send([ACK])
            else:
                self.send([NACK])
        self.downloads.append(bytes(received))
        self.log("download done, %d bytes" % len(received))
        if self.download_sink:
            with open(self.download_sink, "ab") as f:
                f.write(bytes(received))

    download_sink = None


# ---------------------------------------------------------------- the unit's scope
#
# With --scope (or --http) the put table gains the scope's commands and the
# unit records captures. --put-log FILE writes every put, in order, as
# "<description>=<value>" (texts without their padding, numbers in decimal,
# floats as Python prints them). --http serves on 127.0.0.1 (port 0 unless
# --http-port) and prints "HTTP <n>" before the transport's own line:
#   /scope.xml   the status page: Idle; Armed after "Scope Action" 2;
#                Logging once triggered (by "Scope Action" 3, or by the unit
#                itself after --trigger-after polls while armed with a
#                trigger source other than "Disabled"); then the capture
#                offered as "Download Captured Data:<BR><a href=capNNN.sbf>";
#                Idle again after "Scope Action" 1.
#   /capNNN.sbf  the capture, a scope file made by sbf_file.build from the
#                last setup (enabled channel names, data points, samples per
#                second); --capture-dir DIR keeps a copy of each one served.
# --trigger-file FILE: the unit triggers itself only once FILE exists (it
# removes the file), so a test decides when each capture is made.
# --http-fault NAME (repeatable): 404 or 500 (every answer), hang (accept
# and never answer), no-status (a page without "<STATUS>"), no-gt (the
# marker without ">"), quoted (the name in double quotes), unsafe (the
# name offered as "../capNNN.sbf"); for the transfer itself: flood (a body
# without end and without a length, until the client hangs up),
# flood-length (the same, announced as 1 GiB), trickle (every body padded
# with spaces to 64 KiB at least and sent in 25 pieces 0.1 s apart), stall
# (the headers and half the body, then silence with the connection open),
# drip (every body padded like trickle, then sent a byte at a time, 20 ms
# apart), redirect (a 302 to the same path under /moved/, where a body
# without end and without a length waits).
# A transfer fault named with "capture-" before it (capture-flood,
# capture-flood-length, capture-trickle, capture-stall, capture-drip,
# capture-redirect) strikes only the capture files, not the status page. --captured: the unit starts with one
# capture made and offered, as if it had triggered before the program asked.

SCOPE_PUTS = ([{"description": "Scope Setup", "type": 2, "width": 4}]
              + [{"description": "Scope Channel %d" % n, "type": 5, "width": 5, "words": 8} for n in range(1, 17)]
              + [{"description": "Scope Samples Per Sec", "type": 2, "width": 4},
                 {"description": "Scope Data Points", "type": 2, "width": 4},
                 {"description": "Scope Pretrigger", "type": 2, "width": 4},
                 {"description": "Scope Fast Collection", "type": 2, "width": 2},
                 {"description": "Scope Trigger Source", "type": 5, "width": 5, "words": 8},
                 {"description": "Scope Trigger Type", "type": 2, "width": 4},
                 {"description": "Scope Trigger Value", "type": 3, "width": 4},
                 {"description": "Scope Action", "type": 2, "width": 4}])
TRANSFER_FAULTS = ("flood", "flood-length", "trickle", "stall", "drip", "redirect")
HTTP_FAULTS = (("404", "500", "hang", "no-status", "no-gt", "quoted", "unsafe") + TRANSFER_FAULTS
               + tuple("capture-" + f for f in TRANSFER_FAULTS))
TRICKLE_PIECES, TRICKLE_GAP, TRICKLE_MIN_BYTES = 25, 0.1, 64 * 1024
DRIP_GAP = 0.02
MOVED = "/moved/"
STATUS_FILLER = "Scope State Is:"  # the 15 characters between "<STATUS>" and the status


def decode_put(e, data):
    t = e.get("type", 0)
    if t == 5:
        return data.split(b"\0", 1)[0].decode("latin-1")
    if t == 4 and len(data) == 4:
        return repr(struct.unpack("<f", data)[0])
    if t == 1:
        return "True" if data[:1] == b"\xa5" else "False"
    signed = t == 3 and len(data) > 0 and data[-1] & 0x80
    v = int.from_bytes(data, "little")
    return str(v - (1 << (8 * len(data))) if signed else v)


class UnitScope:
    """The unit's scope, shared by every connection and the HTTP server."""

    def __init__(self, put_log=None, capture_dir=None, trigger_after=2, http_faults=(), trigger_file=None):
        import threading
        self.lock = threading.Lock()
        self.put_log = put_log
        self.capture_dir = capture_dir
        self.trigger_after = trigger_after
        self.trigger_file = trigger_file
        self.http_faults = set(http_faults)
        self.setup = {}
        self.state = "Idle"
        self.armed_polls = 0
        self.count = 0
        self.captures = {}   # name -> bytes
        self.offered = None

    def note_put(self, e, data, answer):
        value = decode_put(e, data)
        with self.lock:
            if self.put_log:
                with open(self.put_log, "a", encoding="latin-1") as f:
                    f.write("%s=%s\n" % (e.get("description", ""), value))
            if answer != ACK:
                return
            d = e.get("description", "")
            self.setup[d] = value
            if d == "Scope Action":
                self.action(int(value))

    def action(self, v):
        if v == 1:
            self.state = "Idle"
        elif v == 2:
            self.state, self.armed_polls = "Armed", 0
        elif v == 3:
            self.state = "Logging"

    def capture(self):
        import sbf_file
        names = [self.setup.get("Scope Channel %d" % n, "Disabled") for n in range(1, 17)]
        columns = [sbf_file.TIME_COLUMN] + [n for n in names if n and n != "Disabled"]
        points = max(0, min(int(self.setup.get("Scope Data Points", "10")), 100000))
        rate = max(1, int(self.setup.get("Scope Samples Per Sec", "1000")))
        self.count += 1
        name = "cap%03d.sbf" % self.count
        data = sbf_file.build({"columns": columns, "points": points, "period": "%.9g" % (1.0 / rate)})
        self.captures[name] = data
        if self.capture_dir:
            with open(os.path.join(self.capture_dir, name), "wb") as f:
                f.write(data)
        self.offered = name

    def page(self):
        with self.lock:
            if self.state == "Armed":
                self.armed_polls += 1
                if self.setup.get("Scope Trigger Source", "Disabled") == "Disabled":
                    pass
                elif self.trigger_file:
                    if os.path.exists(self.trigger_file):
                        os.remove(self.trigger_file)
                        self.state = "Logging"
                elif self.armed_polls > self.trigger_after:
                    self.state = "Logging"
            elif self.state == "Logging":
                self.capture()
                self.state = "Captured"
            if self.state == "Captured":
                name = self.offered
                if "unsafe" in self.http_faults:
                    name = "../" + name
                if "quoted" in self.http_faults:
                    name = '"%s"' % name
                end = "" if "no-gt" in self.http_faults else ">" + self.offered + "</a>"
                status = "Download Captured Data:<BR><a href=" + name + end
            else:
                status = self.state
        tag = "<STATE>" if "no-status" in self.http_faults else "<STATUS>"
        if self.state == "Captured" and "no-gt" in self.http_faults:
            # The page breaks off after the name: no ">" follows the marker.
            return ("<html><body>%s%s %s" % (tag, STATUS_FILLER, status)).encode("latin-1")
        return ("<html><body>%s%s %s</STATUS></body></html>\r\n" % (tag, STATUS_FILLER, status)).encode("latin-1")

    def file(self, name):
        with self.lock:
            return self.captures.get(name.strip('"'))


def attach_scope(unit, scope):
    """Every put of this unit's connection is logged and drives the scope."""
    plain = unit.put_single

    def put_single(p):
        answer = plain(p)
        if len(p) >= 3:
            i = p[1] | (p[2] << 8)
            if i < len(unit.table["puts"]) and i != unit.length_put_index:
                unit_entry = unit.table["puts"][i]
                data = bytes(p[3:])
                scope.note_put(unit_entry, data, answer if len(data) == entry_size(unit_entry) else BAD_DATA)
        return answer
    unit.put_single = put_single


def start_http(scope, port):
    import http.server
    import threading
    from urllib.parse import unquote
    hang = threading.Event()

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def flood(self, announced):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if announced:
                self.send_header("Content-Length", str(1 << 30))
            self.end_headers()
            piece = b"\xa5" * 65536
            try:
                while True:
                    self.wfile.write(piece)
            except OSError:
                pass  # the client hung up

        def do_GET(self):
            path = unquote(self.path)
            if path.startswith(MOVED):
                self.flood(False)
                return
            faults = set(scope.http_faults)
            if path != "/scope.xml":
                faults |= {f[len("capture-"):] for f in faults if f.startswith("capture-")}
            if "redirect" in faults:
                self.send_response(302)
                self.send_header("Location", MOVED + path.lstrip("/"))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if "hang" in faults:
                hang.wait()
                return
            if "flood" in faults or "flood-length" in faults:
                self.flood("flood-length" in faults)
                return
            for code in (404, 500):
                if str(code) in faults:
                    self.send_error(code)
                    return
            body = scope.page() if path == "/scope.xml" else scope.file(path.lstrip("/"))
            if body is None:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", "text/xml" if path == "/scope.xml" else "application/octet-stream")
            if ("trickle" in faults or "drip" in faults) and len(body) < TRICKLE_MIN_BYTES:
                body += b" " * (TRICKLE_MIN_BYTES - len(body))
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if "stall" in faults:
                self.wfile.write(body[:len(body) // 2])
                self.wfile.flush()
                hang.wait()
                return
            if "drip" in faults:
                import time
                try:
                    for at in range(len(body)):
                        if at:
                            time.sleep(DRIP_GAP)
                        self.wfile.write(body[at:at + 1])
                        self.wfile.flush()
                except OSError:
                    pass  # the client hung up
                return
            if "trickle" in faults:
                import time
                size = -(-len(body) // TRICKLE_PIECES)
                for at in range(0, len(body), size):
                    if at:
                        time.sleep(TRICKLE_GAP)
                    self.wfile.write(body[at:at + size])
                    self.wfile.flush()
                return
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("HTTP %d" % server.server_address[1], flush=True)
    return server



# ---------------------------------------------------------------- the charts' fixture
# --chart-table: the built-in table gains what a work station's charts take:
# a multi-word "Scatter Time" with two "Scatter ..." items (the pulse-edge
# plot's), a boolean, and the gamma pairs of Smith chart channels 1 and 2.
# --chart-formula: on get-list reply n (from 0) the items of CHART_MOVING
# take chart_value(entry, n), a formula a test can predict from n alone;
# --chart-fault KIND=EVERY makes every EVERY-th reply (n % EVERY == EVERY - 1)
# carry a bad value: nan-gamma ("|Gamma1|" not a number), huge-gamma
# ("|Gamma1|" 3e38), inf-scatter ("Forward Power" and word 0 of "Scatter
# Level 1" infinite).

CHART_GETS = [
    {"description": "Scatter Time", "type": 4, "width": 5, "words": 3, "value": [0.1, 0.2, 0.3]},
    {"description": "Scatter Level 1", "type": 4, "width": 5, "words": 3, "value": [1.0, 2.0, 3.0]},
    {"description": "Scatter Level 2", "type": 4, "width": 5, "words": 2, "value": [4.0, 5.0]},
    {"description": "Interlock Closed", "type": 1, "width": 1, "value": 0xA5},
    {"description": "|Gamma1|", "type": 4, "width": 4, "value": 0.5},
    {"description": "<Gamma1", "type": 4, "width": 4, "value": 45.0},
    {"description": "|Gamma2|", "type": 4, "width": 4, "value": 0.25},
    {"description": "<Gamma2", "type": 4, "width": 4, "value": -30.0},
]
CHART_MOVING = {"Forward Power", "Reflected Power", "Temperature", "Setpoint", "Frequency"} | {
    e["description"] for e in CHART_GETS}
CHART_FAULTS = ("nan-gamma", "huge-gamma", "inf-scatter")


def unknown_width_table(table, code):
    future = {"description": "Future Value", "type": 2, "width": code}
    gets, puts = list(table["gets"]), list(table["puts"])
    return dict(table, gets=gets[:16] + [future] + gets[16:], puts=puts[:1] + [dict(future)] + puts[1:])


def chart_table(table):
    return dict(table, gets=list(table["gets"]) + CHART_GETS)


def chart_value(e, n):
    """The value of entry e on get-list reply n: "|GammaK|" is
    0.1 * (1 + (n + K) % 9), "<GammaK" its own angle turned by 10 n degrees
    into [-180, 180), a boolean True on odd n, any other number (each word
    of an array) its own value + n."""
    d, base = e.get("description", ""), e.get("value", 0)
    if d.startswith("|Gamma") and d.endswith("|"):
        return 0.1 * (1 + (n + int(d[6:-1])) % 9)
    if d.startswith("<Gamma"):
        return (float(base) + 10 * n + 180) % 360 - 180
    if e.get("type") == 1:
        return 0xA5 if n % 2 else 0x5A
    if isinstance(base, list):
        return [x + n for x in base]
    return (float(base) + n) if e.get("type") == 4 else int(base) + n


def chart_bad(kind, faults, n):
    every = faults.get(kind)
    return every is not None and n % every == every - 1


def move_chart_values(unit, n):
    for k, e in enumerate(unit.table["gets"]):
        d = e.get("description")
        if d not in CHART_MOVING:
            continue
        v = chart_value(e, n)
        if d == "|Gamma1|" and chart_bad("nan-gamma", unit.chart_faults, n):
            v = float("nan")
        if d == "|Gamma1|" and chart_bad("huge-gamma", unit.chart_faults, n):
            v = 3.0e38
        if chart_bad("inf-scatter", unit.chart_faults, n):
            if d == "Forward Power":
                v = float("inf")
            elif d == "Scatter Level 1":
                v = [float("inf")] + v[1:]
        unit.values[k] = encode_value(dict(e, value=v))


# ---------------------------------------------------------------- transports

class LinePace:
    """The times a serial line of a given baud rate frees up, each way."""

    PIECE = 8

    def __init__(self, baud):
        self.byte_time = 10.0 / baud
        self.rx_free = 0.0
        self.tx_free = 0.0

    def received(self, count):
        """The request of count bytes has fully arrived at the returned time."""
        self.rx_free = max(time.monotonic(), self.rx_free) + count * self.byte_time
        return self.rx_free

    def send(self, fd, out, after):
        """Writes out piece by piece, each when its last byte would have arrived."""
        self.tx_free = max(self.tx_free, after, time.monotonic())
        while out:
            piece, out = out[:self.PIECE], out[self.PIECE:]
            self.tx_free += len(piece) * self.byte_time
            wait = self.tx_free - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            while piece:
                piece = piece[os.write(fd, piece):]


def serve_fd(unit, fd):
    """Runs the unit on one file descriptor until it closes."""
    line = LinePace(unit.baud) if getattr(unit, "baud", None) else None
    while True:
        try:
            data = os.read(fd, 4096)
        except OSError:
            return
        if not data:
            return
        arrived = line.received(len(data)) if line else 0.0
        unit.feed(data)
        if unit.out:
            out, unit.out = bytes(unit.out), bytearray()
            pace, unit.pace = unit.pace, 0.0
            if unit.delay:
                time.sleep(unit.delay)
                unit.delay = 0.0
            if line and not pace:
                try:
                    line.send(fd, out, arrived)
                except OSError:
                    return
                continue
            while out:
                try:
                    n = os.write(fd, out[:1] if pace else out)
                except OSError:
                    return
                out = out[n:]
                if pace and out:
                    time.sleep(pace)


def adjusted_table(table, args):
    """The table with the identity switches and --without applied."""
    table = json.loads(json.dumps(table))
    values = {"Unit Serial Number": args.serial, "Table Revision": args.table_revision,
              "Software Version": args.software_version}
    for e in table["gets"]:
        v = values.get(e.get("description"))
        if v is not None:
            e["value"] = v
    for i, e in enumerate(table["gets"]):
        if e.get("description") in args.without:
            table["gets"][i] = {"description": "Spare %d" % i, "type": e.get("type", 0), "width": e.get("width", 0),
                                "words": e.get("words", 0)}
    table["puts"] = [e for e in table["puts"] if e.get("description") not in args.without]
    return table


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_transport_arguments(ap)
    ap.add_argument("--table", help="command table as JSON (default: built in)")
    ap.add_argument("--dump-images", metavar="DIR", help="write getput.bin and faultwarn.bin, then exit")
    ap.add_argument("--download-sink", metavar="FILE", help="append every downloaded image to FILE")
    ap.add_argument("--unit-key", metavar="DIGITS", help='the key "KEY" must carry outside VEXA mode (default: any)')
    ap.add_argument("--length-put-index", type=int, metavar="N",
                    help="a 4-byte put of index N announces a block download (the software downloads use 6)")
    ap.add_argument("--verbose", action="store_true", help="log to stderr")
    ap.add_argument("--baud", type=int, help="pace the answers like a serial line of this baud rate")
    ap.add_argument("--serial", help='value of "Unit Serial Number"')
    ap.add_argument("--table-revision", type=int, help='value of "Table Revision"')
    ap.add_argument("--software-version", type=int, help='value of "Software Version"')
    ap.add_argument("--announce", action="append", default=[], metavar="TABLE=COUNT",
                    help="byte count announced for getput or faultwarn")
    ap.add_argument("--fail-get", action="append", default=[], metavar="DESC", help="answer gets of DESC with ERR")
    ap.add_argument("--err-put", action="append", default=[], metavar="DESC", help="answer puts of DESC with ERR")
    ap.add_argument("--slow-put", action="append", default=[], metavar="DESC=MS",
                    help="answer puts of DESC MS milliseconds late")
    ap.add_argument("--without", action="append", default=[], metavar="DESC", help="leave DESC out of the table")
    ap.add_argument("--transcript", metavar="FILE", help="write one line per request answered to FILE")
    ap.add_argument("--transcript-close", action="store_true", help='also write "CLOSED" when the host closes')
    ap.add_argument("--scope", action="store_true", help="the put table gains the scope's commands")
    ap.add_argument("--put-log", metavar="FILE", help='write every put to FILE as "<description>=<value>"')
    ap.add_argument("--http", action="store_true", help='serve the scope\'s pages on 127.0.0.1, print "HTTP <n>"')
    ap.add_argument("--http-port", type=int, default=0, help="HTTP port (default: any free one)")
    ap.add_argument("--http-fault", action="append", default=[], choices=HTTP_FAULTS)
    ap.add_argument("--capture-dir", metavar="DIR", help="keep a copy of every capture made")
    ap.add_argument("--captured", action="store_true", help="the unit starts with one capture made and offered")
    ap.add_argument("--trigger-after", type=int, default=2, metavar="N",
                    help="armed with a trigger source, the unit triggers itself after N status polls")
    ap.add_argument("--trigger-file", metavar="FILE",
                    help="in place of --trigger-after: the unit triggers itself once FILE exists, and removes it")
    ap.add_argument("--ramp", action="store_true",
                    help="every get-list reply adds its count to each numeric single-word value")
    ap.add_argument("--sine", metavar="AMPLITUDE:PERIOD",
                    help="each numeric single-word value swings by AMPLITUDE*sin(2 pi n/PERIOD) on list reply n")
    ap.add_argument("--vector-schedule", action="append", default=[], metavar="DESC=EVERY:W,W/W,W/...",
                    help="the vector DESC takes the next words (slash-separated sets) every EVERY list replies")
    ap.add_argument("--chart-table", action="store_true",
                    help="the table gains the charts' scatter, boolean and gamma items")
    ap.add_argument("--unknown-width", type=int, metavar="CODE",
                    help='the table gains a get and a put "Future Value" of width code CODE')
    ap.add_argument("--chart-formula", action="store_true",
                    help="the charts' items follow chart_value() of the get-list reply count")
    ap.add_argument("--chart-fault", action="append", default=[], metavar="KIND=EVERY",
                    help="every EVERY-th list reply carries a bad value: " + ", ".join(CHART_FAULTS))
    args = ap.parse_args(argv)

    table = DEFAULT_TABLE
    if args.table:
        with open(args.table, encoding="utf-8") as f:
            table = json.load(f)
    if args.chart_table:
        table = chart_table(table)
    if args.unknown_width is not None:
        table = unknown_width_table(table, args.unknown_width)
    chart_faults = {}
    for given in args.chart_fault:
        kind, _, every = given.partition("=")
        if kind not in CHART_FAULTS or not every.isdigit() or int(every) < 1:
            ap.error("bad --chart-fault " + given)
        chart_faults[kind] = int(every)
    scope = None
    if args.scope or args.http or args.put_log:
        table = dict(table, puts=list(table["puts"]) + ([] if not (args.scope or args.http) else SCOPE_PUTS))
        scope = UnitScope(args.put_log, args.capture_dir, args.trigger_after, args.http_fault, args.trigger_file)
        if args.captured:
            scope.capture()
            scope.state = "Captured"
    table = adjusted_table(table, args)
    announce = {}
    for spec in args.announce:
        name, _, count = spec.partition("=")
        if name not in ("getput", "faultwarn"):
            ap.error("unknown table " + name)
        announce[name] = int(count, 0)
    if args.dump_images:
        os.makedirs(args.dump_images, exist_ok=True)
        with open(os.path.join(args.dump_images, "getput.bin"), "wb") as f:
            f.write(getput_image(table))
        with open(os.path.join(args.dump_images, "faultwarn.bin"), "wb") as f:
            f.write(faultwarn_image(table))
        return 0

    faults = parse_faults(ap, args.fault, FAULT_NAMES)
    schedules = []
    for spec in args.vector_schedule:
        description, _, rule = spec.partition("=")
        every, _, sets = rule.partition(":")
        try:
            steps = [[int(w, 0) for w in s.split(",")] for s in sets.split("/")]
            schedules.append((description, max(1, int(every)), steps))
        except ValueError:
            ap.error("bad --vector-schedule " + spec)

    sine = None
    if args.sine:
        try:
            amplitude, _, period = args.sine.partition(":")
            sine = (float(amplitude), float(period))
        except ValueError:
            ap.error("bad --sine " + args.sine)
        if not sine[1] > 0:
            ap.error("bad --sine " + args.sine + " (the period must be above 0)")

    def log(text):
        if args.verbose:
            print("vexa_unit: " + text, file=sys.stderr, flush=True)

    def make_unit():
        u = Unit(table, faults, log)
        u.download_sink = args.download_sink
        u.announce = announce
        u.fail_gets = set(args.fail_get)
        u.err_puts = set(args.err_put)
        u.slow_puts = {d: int(ms) / 1000.0 for d, _, ms in (x.rpartition("=") for x in args.slow_put)}
        u.transcript = args.transcript
        u.unit_key = args.unit_key
        u.length_put_index = args.length_put_index
        if scope is not None:
            attach_scope(u, scope)
        u.ramp = args.ramp
        u.sine = sine
        u.vector_schedule = tuple(schedules)
        u.chart_formula = args.chart_formula
        u.chart_faults = chart_faults
        u.baud = args.baud
        return u

    def make_serve():
        unit = make_unit()

        def serve(fd):
            serve_fd(unit, fd)
            if args.transcript_close:
                unit.note("CLOSED")
        return serve

    if scope is not None and args.http:
        start_http(scope, args.http_port)
    run_transport(args, make_serve)
    return 0


if __name__ == "__main__":
    sys.exit(main())
