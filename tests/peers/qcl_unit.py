#!/usr/bin/python3
"""A simulated QCL unit: a text command line for tests and for trying the
program by hand.

The unit echoes every byte it receives as it arrives (CR is echoed as CR LF)
and answers each command with zero or more lines, each ended by CR LF, and
then its prompt "*". A command ends at CR; the one-letter commands "T" and
"Z" and the key command "k" + three characters need no CR and run as soon as
they are complete. A CR on its own just shows the prompt again. ESC (27),
which a program sends to leave a binary mode, drops a partly typed command
and is neither echoed nor answered.

Commands:
  WHO          one line naming the unit
  SER          the serial number
  ECHO <text>  the text
  CNT          how many commands the unit has run, this one included
  LINES <n>    n numbered lines (n up to 1000)
  T            the unit's status in eleven blank-separated fields: RF
               ("000001" on, else "000000"), setpoint, fault word (16
               characters), status word, forward, reflected and delivered
               power, controller output (six digits each), interface code
               (six digits), pulse high and low time (hexadecimal, in
               thousandths of a microsecond)
  Z            the revision line
  k<key>       the service key: accepted (no answer lines) when it equals
               --key, else "?" (no prompt)
  K<KEY>       the report tool's key, "K" and --key in upper case, no CR:
               accepted (no answer lines) when it matches, else "?"
  R            the memory dump of addresses 0x20 to 0x7F: a title line of 168
               characters, then six lines "AA:" + 16 four-character words,
               each followed by one blank (the words of --dump-words, else
               a fixed pattern); no CR
  anything else: "?" and no prompt

Transport (first line printed on stdout):
  --tcp            listen on 127.0.0.1, port 0 unless --port; prints "PORT <n>"
  --pty            hold the master of a new pty; prints "PTY <slave path>"

Misbehaviour: --fault NAME[=RULE], repeatable. RULE is "all" (default),
"first:N" (the first N commands) or "every:N" (every Nth command).
  question         answer "?" with no prompt
  question-prompt  answer "?" CR LF and the prompt in one write
  silent           neither echo nor answer nor prompt
  no-echo          the answer and prompt without the echo
  cut-echo         the echo leaves out the first two characters of the command
  flood            the answer is --flood-bytes of text (default 2 MiB) and no
                   prompt
Unit state: --state NAME=VALUE, repeatable, with NAME one of rf (0/1),
setpoint, forward, reflected, delivered, output, fault (the word), status
(the word), interface (the code), high, low (thousandths of a microsecond).
--t-reply MODE changes the "T" answer: normal, short (nine fields),
double-blank (two blanks after the RF field) or question ("?", no prompt).

Arvelle control commands: with --arvelle the unit also takes, without CR,
the value commands P (setpoint), Q (pulse high time) and X (pulse low time)
followed by six digits (the times in microseconds), and the one-letter
commands N/F (RF on/off), A/V/G/O (forward, load, external leveling, open
loop), E/I (interface RS-232 / front panel), U/Y (pulsing on/off), C/J (CEX
on/off) and S (save configuration); each answers with the prompt alone and
changes what "T" reports. (Without --arvelle, "S", "E" and "C" begin the
commands SER, ECHO and CNT.)

Control requests: --control-port N (0 = any free one) listens on 127.0.0.1
and prints "CONTROL <n>" as the second line. Each request is one line, each
answer one line ("OK", a number or text, or "ERROR <why>"):
  set NAME=VALUE ...   change the unit state
  t-reply MODE         as --t-reply
  count COMMAND        how many times the command has been received
  commands             every command received so far, joined by "|"
Split replies: --split N writes every answer in pieces of N bytes, with
--split-delay MS (default 2) between them.

Second service key: --second-key KEY is accepted after "k" as --key is.

FPGA data mode: with --fpga-record FILE the unit also takes "DY" (no CR).
It answers, with no prompt:
  "D" CR LF CR LF "All previous data will be erased" CR LF
  "Confirm operation(Y/n): " and the echo of the "Y", CR LF "Waiting for data." CR LF
and then takes everything that follows, unechoed, as the image, appending
every byte to FILE (emptied at start), until an end-of-file record
":00000001FF" and the CR LF after it. Then it says CR LF "Data written
successfully." CR LF "*", or with --fpga-fail CODE CR LF "DATA WRITE
FAILED " CODE CR LF "*". Anything but CR LF after the end record ends the
data mode with code 20. Stray Intel-hex text in command mode (a line that
begins with ":"; the recovery line of a host that gave up) is appended to
FILE too and dropped at its end record or its CR, unanswered. The control
request "fpga-fail CODE" (or "fpga-fail off") changes the verdict.
"""
import argparse
import os
import socket
import sys
import threading
import time

from peer_support import add_transport_arguments, parse_faults, run_transport

CR, LF, ESC = 0x0D, 0x0A, 0x1B
IMMEDIATE = {"T", "Z", "R"}


FAULT_NAMES = ("question", "question-prompt", "silent", "no-echo", "cut-echo", "flood")
T_REPLY_MODES = ("normal", "short", "double-blank", "question")
ARVELLE_LETTERS = set("NFAVGOEIUYCJS")
# Status word positions (1-based) the Arvelle commands set.
LEVELING = {"A": "00", "V": "01", "G": "11", "O": "10"}


class UnitState:
    """What the unit's "T" reports, shared with the control requests."""

    NUMBERS = ("setpoint", "forward", "reflected", "delivered", "output", "high", "low")
    WORDS = ("fault", "status", "interface")

    def __init__(self):
        self.lock = threading.Lock()
        self.values = {"rf": 0, "setpoint": 0, "forward": 0, "reflected": 0, "delivered": 0, "output": 0,
                       "fault": "0" * 16, "status": "0000000010000000", "interface": "000003",
                       "high": 1000, "low": 1500}
        self.t_reply = "normal"
        self.received = []
        self.fpga_fail = None

    def set(self, name, value):
        """Sets one value from its text; raises ValueError when it does not fit."""
        if name == "rf":
            v = int(value)
            if v not in (0, 1):
                raise ValueError("rf is 0 or 1")
        elif name in self.NUMBERS:
            v = int(value)
            if v < 0:
                raise ValueError(name + " is not negative")
        elif name in self.WORDS:
            if not value or " " in value:
                raise ValueError(name + " is one word")
            v = value
        else:
            raise ValueError("unknown value " + name)
        with self.lock:
            self.values[name] = v

    def set_t_reply(self, mode):
        if mode not in T_REPLY_MODES:
            raise ValueError("unknown reply mode " + mode)
        with self.lock:
            self.t_reply = mode

    def record(self, command):
        with self.lock:
            self.received.append(command)

    def count(self, command):
        with self.lock:
            return sum(1 for c in self.received if c == command)

    def commands(self):
        with self.lock:
            return list(self.received)

    def set_status_bit(self, position, text):
        with self.lock:
            word = self.values["status"].ljust(16, "0")
            self.values["status"] = word[:position - 1] + text + word[position - 1 + len(text):]

    def arvelle_command(self, command):
        """Runs one Arvelle control command; False when it is not one."""
        if len(command) == 7 and command[0] in "PQX" and command[1:].isdigit():
            v = int(command[1:])
            name = {"P": "setpoint", "Q": "high", "X": "low"}[command[0]]
            with self.lock:
                self.values[name] = v if name == "setpoint" else v * 1000
            return True
        if len(command) != 1 or command not in ARVELLE_LETTERS:
            return False
        if command in "NF":
            with self.lock:
                self.values["rf"] = 1 if command == "N" else 0
        elif command in LEVELING:
            self.set_status_bit(10, LEVELING[command])
        elif command in "EI":
            with self.lock:
                self.values["interface"] = "000003" if command == "E" else "000004"
        elif command in "UY":
            self.set_status_bit(8, "1" if command == "U" else "0")
        elif command in "CJ":
            self.set_status_bit(15, "1" if command == "C" else "0")
        return True

    def status_answer(self):
        """The lines answering "T", or None for "?"."""
        with self.lock:
            v = dict(self.values)
            mode = self.t_reply
        if mode == "question":
            return None
        fields = ["000001" if v["rf"] else "000000", "%06d" % v["setpoint"], v["fault"], v["status"],
                  "%06d" % v["forward"], "%06d" % v["reflected"], "%06d" % v["delivered"], "%06d" % v["output"],
                  v["interface"], "%X" % v["high"], "%X" % v["low"]]
        if mode == "short":
            fields = fields[:9]
        if mode == "double-blank":
            fields.insert(1, "")
        return [" ".join(fields)]


def serve_control(state, srv):
    """Answers control requests, one connection at a time, for ever."""
    while True:
        conn, _ = srv.accept()
        with conn, conn.makefile("rw", encoding="latin-1", newline="\n") as f:
            for line in f:
                f.write(control_answer(state, line.split()) + "\n")
                f.flush()


def control_answer(state, words):
    try:
        if not words:
            raise ValueError("empty request")
        if words[0] == "set" and len(words) > 1:
            for w in words[1:]:
                name, sep, value = w.partition("=")
                if not sep:
                    raise ValueError("set takes NAME=VALUE")
                state.set(name, value)
            return "OK"
        if words[0] == "t-reply" and len(words) == 2:
            state.set_t_reply(words[1])
            return "OK"
        if words[0] == "count" and len(words) == 2:
            return str(state.count(words[1]))
        if words[0] == "commands" and len(words) == 1:
            return "|".join(state.commands())
        if words[0] == "fpga-fail" and len(words) == 2:
            state.fpga_fail = None if words[1] == "off" else words[1]
            return "OK"
        raise ValueError("unknown request " + words[0])
    except ValueError as e:
        return "ERROR " + str(e)


# The memory dump: 96 words for the addresses 0x20 to 0x7F.
DEFAULT_DUMP_WORDS = ["%04X" % ((0x2000 + 0x0101 * i) & 0xFFFF) for i in range(96)]


def read_dump_words(path):
    words = open(path, encoding="latin-1").read().split()
    if len(words) != 96 or any(len(w) != 4 for w in words):
        raise ValueError("--dump-words needs 96 words of four characters")
    return words


def dump_answer(words):
    # The title line and the CR LF after the echo make the 173 characters
    # before the rows.
    lines = ["Memory dump, addresses 0x20 to 0x7F".ljust(168, ".")]
    for r in range(6):
        lines.append("%02X:" % (0x20 + 16 * r) + " ".join(words[16 * r:16 * r + 16]) + " ")
    return lines


class Unit:
    """The unit's side. feed() takes received bytes and returns the writes
    to make, in order, as (bytes, is_answer) pairs."""

    def __init__(self, faults, key, log, flood_bytes=2 * 1024 * 1024, state=None, arvelle=False):
        self.state = state if state is not None else UnitState()
        self.arvelle = arvelle
        self.faults = faults
        self.flood_bytes = flood_bytes
        self.key = key
        self.log = log
        self.line = bytearray()
        self.count = 0
        self.pending = None  # faults drawn for the command being typed
        self.dump_words = DEFAULT_DUMP_WORDS

    def draw_faults(self):
        # One draw per command, when its first byte arrives.
        return {name for name, f in self.faults.items() if f.hit()}

    def feed(self, data):
        writes = []
        for b in data:
            if self.pending is None:
                self.pending = self.draw_faults()
            faults = self.pending
            echo = "silent" not in faults and "no-echo" not in faults
            if b == CR:
                if echo:
                    writes.append((b"\r\n", False))
                writes += [(w, True) for w in self.run(bytes(self.line).decode("latin-1"), faults)]
                continue
            if b == LF:
                continue
            if b == ESC:
                self.line = bytearray()
                self.pending = None
                continue
            self.line.append(b)
            if echo and not ("cut-echo" in faults and len(self.line) <= 2):
                writes.append((bytes([b]), False))
            text = bytes(self.line).decode("latin-1")
            if (text in IMMEDIATE or (text[:1] in ("k", "K") and len(text) == 4)
                    or self.arvelle_complete(text)):
                if echo:
                    writes.append((b"\r\n", False))
                writes += [(w, True) for w in self.run(text, faults)]
        return writes

    def arvelle_complete(self, text):
        if not self.arvelle:
            return False
        if text in ARVELLE_LETTERS:
            return True
        return len(text) == 7 and text[0] in "PQX" and text[1:].isdigit()

    def run(self, command, faults):
        self.line = bytearray()
        self.pending = None
        if command == "":
            return [] if "silent" in faults else [b"*"]
        self.count += 1
        self.state.record(command)
        self.log("command %r" % command)
        if "silent" in faults:
            return []
        if "question" in faults:
            return [b"?"]
        if "question-prompt" in faults:
            return [b"?\r\n*"]
        if "flood" in faults:
            line = b"flood text without a prompt\r\n"
            return [(line * (self.flood_bytes // len(line) + 1))[:self.flood_bytes]]
        lines = self.answer(command)
        if lines is None:
            return [b"?"]
        return [b"".join(l.encode("latin-1") + b"\r\n" for l in lines) + b"*"]

    def answer(self, command):
        word, _, arg = command.partition(" ")
        if command == "WHO":
            return ["Arvelle 1200 Simulated Unit"]
        if command == "SER":
            return ["SN 000042"]
        if word == "ECHO":
            return [arg]
        if command == "CNT":
            return [str(self.count)]
        if word == "LINES" and arg.isdigit() and int(arg) <= 1000:
            return ["line %d" % i for i in range(1, int(arg) + 1)]
        if command == "T":
            return self.state.status_answer()
        if self.arvelle and self.state.arvelle_command(command):
            return []
        if command == "Z":
            return ["Rev 4.2 FPGA 1.7"]
        if command.startswith("k") and len(command) == 4:
            keys = [k for k in (self.key, getattr(self, "second_key", None)) if k is not None]
            return [] if command[1:] in keys else None
        if command.startswith("K") and len(command) == 4:
            return [] if self.key is not None and command[1:] == self.key.upper() else None
        if command == "R":
            return dump_answer(self.dump_words)
        return None


# ---- The FPGA data mode ("DY") ----
END_RECORD = b":00000001FF"
DY_BANNER = b"\r\n\r\nAll previous data will be erased\r\nConfirm operation(Y/n): "


class FpgaUnit(Unit):
    """A Unit that also takes "DY" and the image text behind it."""

    def __init__(self, faults, key, log, flood_bytes, state, arvelle, record):
        Unit.__init__(self, faults, key, log, flood_bytes, state, arvelle)
        self.record_path = record
        self.mode = "command"  # command, confirm, data, after-end
        self.tail = b""        # the last bytes of the image, for the end record
        self.stray = bytearray()

    def keep(self, b):
        with open(self.record_path, "ab") as f:
            f.write(bytes([b]))

    def verdict(self, code=None):
        self.mode = "command"
        self.log("image ended, %d bytes" % self.image_bytes)
        fail = code if code is not None else self.state.fpga_fail
        if fail is not None:
            return [(b"\r\nDATA WRITE FAILED " + fail.encode("latin-1") + b"\r\n*", True)]
        return [(b"\r\nData written successfully.\r\n*", True)]

    def feed(self, data):
        writes = []
        for b in data:
            if self.mode == "confirm":
                writes.append((bytes([b]), False))
                if b in (ord("Y"), ord("y")):
                    writes.append((b"\r\nWaiting for data.\r\n", True))
                    self.mode = "data"
                    self.tail = b""
                    self.image_bytes = 0
                else:
                    writes.append((b"\r\n*", True))
                    self.mode = "command"
                continue
            if self.mode == "data":
                self.keep(b)
                self.image_bytes += 1
                self.tail = (self.tail + bytes([b]))[-len(END_RECORD):]
                if self.tail == END_RECORD:
                    self.mode = "after-end"
                    self.tail = b""
                continue
            if self.mode == "after-end":
                self.keep(b)
                self.tail += bytes([b])
                if self.tail == b"\r\n"[:len(self.tail)]:
                    if self.tail == b"\r\n":
                        writes += self.verdict()
                    continue
                writes += self.verdict("20")
                continue
            if self.stray or (b == ord(":") and not self.line):
                # Intel-hex text out of the data mode: kept, never answered.
                self.keep(b)
                self.stray.append(b)
                if bytes(self.stray).endswith(END_RECORD) or b in (CR, LF):
                    self.stray = bytearray()
                continue
            if b == ord("D") and not self.line and self.pending is None:
                self.state.record("DY")
                self.count += 1
                self.log("command 'DY'")
                writes.append((b"D", False))
                writes.append((DY_BANNER, True))
                self.mode = "confirm"
                continue
            writes += Unit.feed(self, bytes([b]))
        return writes


def write_all(fd, data, split, delay):
    pieces = [data] if split <= 0 else [data[i:i + split] for i in range(0, len(data), split)]
    for i, piece in enumerate(pieces):
        if i:
            time.sleep(delay)
        while piece:
            try:
                n = os.write(fd, piece)
            except OSError:
                return False
            piece = piece[n:]
    return True


def serve_fd(unit, fd, split, delay):
    """Runs the unit on one file descriptor until it closes."""
    while True:
        try:
            data = os.read(fd, 4096)
        except OSError:
            return
        if not data:
            return
        for w, is_answer in unit.feed(data):
            # Echoes go out at once; answers may go in pieces.
            if not write_all(fd, w, split if is_answer else 0, delay):
                return


# ---- The S-record loader (the DSP download over the terminal port) ----
#
# With --srec-sink the unit also has the loader of its DSP program:
#   ETX (byte 3)   drops the command being typed
#   LOD            the banner "Motorola Inc. S-Record loader." and the loader
#                  runs (no prompt); with --lod-refuse "?" instead
#   in the loader  every byte is appended to the sink file, unechoed, until a
#                  whole S7, S8 or S9 end record: then "Loaded" (none with
#                  --no-loaded) and the new program shows its prompt again
#   NVD, CAL1= CAL4= CAL7= CALA= WHO= SER=   the prompt; each command line is
#                  appended to the --writes file
#   SIGUSR1        a power cycle: the banner, and the loader runs
# --reply CMD=TEXT (repeatable) makes TEXT the one answer line of CMD ("CMD="
# answers no line); --asleep: nothing is echoed or answered until the first
# power cycle. --chatter BYTES: once "LOD" has been refused, the unit keeps
# talking, BYTES of text lines as fast as the line takes them (each line
# holds the banner's first words but never the whole banner), and then
# power-cycles itself: the banner, and the loader runs.
# --talk WHAT=BYTES (repeatable): BYTES of such lines, in the same write,
# just before what a wait looks for: WHAT "prompt" before the "*" of the
# first CR alone, "banner" before the banner that answers "LOD", "loaded"
# before "Loaded". The lines hold neither "*", "?", "Loaded" nor the whole
# banner, and end in the first letters of "Loaded".
LOADER_BANNER = b"Motorola Inc. S-Record loader."
WRITE_BACKS = ("CAL1=", "CAL4=", "CAL7=", "CALA=", "WHO=", "SER=")


class LoaderUnit(Unit):
    def __init__(self, faults, key, log, args):
        Unit.__init__(self, faults, key, log, args.flood_bytes)
        self.sink = args.srec_sink
        self.writes = args.writes
        self.refuse_lod = args.lod_refuse
        self.say_loaded = not args.no_loaded
        self.replies = dict(r.partition("=")[::2] for r in args.reply)
        self.mode = "asleep" if args.asleep else "command"
        self.chatter = args.chatter
        self.talks = {}
        for t in args.talk:
            what, _, size = t.partition("=")
            self.talks[what] = int(size)
        self.record = bytearray()  # the S-record line being received
        self.fd = None
        open(self.sink, "wb").close()

    def power_cycle(self):
        self.log("power cycle")
        self.mode = "loader"
        self.line = bytearray()
        self.pending = None
        self.record = bytearray()
        if self.fd is not None:
            write_all(self.fd, b"\r\n" + LOADER_BANNER + b"\r\n", 0, 0)

    def talk_before(self, what):
        size = self.talks.pop(what, 0)
        if size <= 0:
            return b""
        lines = b"".join(b"boot %08d: Motorola Inc. S-Record Loade\r\n" % n for n in range(size // 40 + 1))
        self.log("talk of %d bytes before the %s" % (size, what))
        return lines[:size]

    def talk(self):
        sent, n = 0, 0
        while sent < self.chatter and self.fd is not None:
            line = b"boot %08d: Motorola Inc. S-Record\r\n" % n
            if not write_all(self.fd, line, 0, 0):
                return
            sent += len(line)
            n += 1
        self.log("chatter of %d bytes ended" % sent)
        self.chatter = 0
        self.power_cycle()

    def feed(self, data):
        writes = []
        for b in data:
            if self.mode == "asleep":
                continue
            if self.mode == "loader":
                writes += self.load_byte(b)
            elif b == 3:
                self.line = bytearray()
                self.pending = None
            else:
                writes += Unit.feed(self, bytes([b]))
        return writes

    def load_byte(self, b):
        with open(self.sink, "ab") as f:
            f.write(bytes([b]))
        if b not in (CR, LF):
            self.record.append(b)
            return []
        end = bytes(self.record[:2]) in (b"S7", b"S8", b"S9")
        self.record = bytearray()
        if not end:
            return []
        self.log("end record")
        self.mode = "command"
        out = self.talk_before("loaded") + (b"Loaded\r\n" if self.say_loaded else b"")
        return [(out, True)] if out else []

    def run(self, command, faults):
        if command == "LOD" and not faults:
            self.line = bytearray()
            self.pending = None
            self.count += 1
            self.log("command 'LOD'")
            if self.refuse_lod:
                if self.chatter > 0:
                    threading.Thread(target=self.talk, daemon=True).start()
                return [b"?"]
            self.mode = "loader"
            self.record = bytearray()
            return [self.talk_before("banner") + LOADER_BANNER + b"\r\n"]
        if command == "" and not faults and "prompt" in self.talks:
            self.line = bytearray()
            self.pending = None
            return [self.talk_before("prompt") + b"*"]
        return Unit.run(self, command, faults)

    def answer(self, command):
        if command in self.replies:
            return [self.replies[command]] if self.replies[command] else []
        if command == "NVD" or command.startswith(WRITE_BACKS):
            if self.writes:
                with open(self.writes, "a", encoding="latin-1") as f:
                    f.write(command + "\n")
            return []
        return Unit.answer(self, command)


def add_loader_arguments(ap):
    ap.add_argument("--srec-sink", metavar="FILE", help="run the S-record loader; what it takes goes here")
    ap.add_argument("--writes", metavar="FILE", help="where NVD and the write-back commands are recorded")
    ap.add_argument("--reply", action="append", default=[], metavar="CMD=TEXT", help="the answer line of CMD")
    ap.add_argument("--lod-refuse", action="store_true", help='answer "LOD" with "?"')
    ap.add_argument("--no-loaded", action="store_true", help='never say "Loaded"')
    ap.add_argument("--asleep", action="store_true", help="no echo or answer until the first power cycle")
    ap.add_argument("--chatter", type=int, default=0, metavar="BYTES",
                    help='after a refused "LOD", BYTES of text, then a power cycle')
    ap.add_argument("--talk", action="append", default=[], metavar="WHAT=BYTES",
                    help='BYTES of text just before the "prompt", the "banner" or "Loaded"')


def make_loader_serve(faults, log, args, delay):
    """serve(fd) for a LoaderUnit; SIGUSR1 power-cycles it."""
    import signal
    unit = LoaderUnit(faults, args.key, log, args)
    signal.signal(signal.SIGUSR1, lambda *_: unit.power_cycle())

    def serve(fd):
        unit.fd = fd
        serve_fd(unit, fd, args.split, delay)
    return serve


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_transport_arguments(ap)
    ap.add_argument("--key", help="the service key the unit accepts after k (none by default)")
    ap.add_argument("--split", type=int, default=0, metavar="N", help="write answers in pieces of N bytes")
    ap.add_argument("--split-delay", type=float, default=2.0, metavar="MS", help="pause between pieces")
    ap.add_argument("--flood-bytes", type=int, default=2 * 1024 * 1024, metavar="N",
                    help="how much text the flood fault sends")
    ap.add_argument("--verbose", action="store_true", help="log to stderr")
    ap.add_argument("--state", action="append", default=[], metavar="NAME=VALUE", help="the unit state")
    ap.add_argument("--t-reply", default="normal", choices=T_REPLY_MODES, help="how the unit answers T")
    ap.add_argument("--arvelle", action="store_true", help="take the Arvelle control commands")
    ap.add_argument("--control-port", type=int, default=None, metavar="N",
                    help="listen for control requests on 127.0.0.1 (0: any free port)")
    add_loader_arguments(ap)
    ap.add_argument("--dump-words", default=None, metavar="FILE",
                    help="the 96 words R reports, blank-separated")
    ap.add_argument("--second-key", help="a second service key the unit accepts after k")
    ap.add_argument("--fpga-record", metavar="FILE", help='take "DY" and record the image text here')
    ap.add_argument("--fpga-fail", metavar="CODE", help="answer the image with DATA WRITE FAILED CODE")
    args = ap.parse_args(argv)

    faults = parse_faults(ap, args.fault, FAULT_NAMES)
    state = UnitState()
    state.fpga_fail = args.fpga_fail
    if args.fpga_record:
        open(args.fpga_record, "wb").close()
    try:
        for spec in args.state:
            name, sep, value = spec.partition("=")
            if not sep:
                raise ValueError("--state takes NAME=VALUE")
            state.set(name, value)
        state.set_t_reply(args.t_reply)
        dump_words = read_dump_words(args.dump_words) if args.dump_words else DEFAULT_DUMP_WORDS
    except ValueError as e:
        ap.error(str(e))
    control = None
    if args.control_port is not None:
        control = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        control.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        control.bind(("127.0.0.1", args.control_port))
        control.listen(1)

    def log(text):
        if args.verbose:
            print("qcl_unit: " + text, file=sys.stderr, flush=True)

    delay = args.split_delay / 1000.0
    def make_serve():
        if args.srec_sink:
            return make_loader_serve(faults, log, args, delay)
        if args.fpga_record:
            unit = FpgaUnit(faults, args.key, log, args.flood_bytes, state, args.arvelle, args.fpga_record)
        else:
            unit = Unit(faults, args.key, log, args.flood_bytes, state, args.arvelle)
        unit.second_key = args.second_key
        unit.dump_words = dump_words
        return lambda fd: serve_fd(unit, fd, args.split, delay)

    def announce_control():
        # After the transport's own first line.
        if control is not None:
            print("CONTROL %d" % control.getsockname()[1], flush=True)
            threading.Thread(target=serve_control, args=(state, control), daemon=True).start()

    run_transport(args, make_serve, announce_control)
    return 0


if __name__ == "__main__":
    sys.exit(main())
