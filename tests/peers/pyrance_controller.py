#!/usr/bin/python3
"""A Pyrance system controller's telnet console, run by telnetd in place of
login (see telnetd_peer.py) on the session's terminal.

Usage: pyrance_controller.py CONFIG
CONFIG is a JSON file: {"banner": text shown before "login:", "user": ...,
"password": ..., "record": path, "password_prompt": true, "talk": bytes}. It
plays the
controller's prompts: "talk" bytes of boot lines first (none by default;
-1: boot lines without end, never the banner), the banner and "login: ",
"Password: " (no echo),
then the "# " console prompt after each command. A wrong login gets
"Login incorrect" and "login: " again.

The record file (JSON, rewritten after every line) lists each line received
with how it ended ("LF", "CR" or "CRLF") and whether the application kill
"skill -9 MonitorApp" arrived. The terminal is switched to raw mode so the
endings are seen as telnetd hands them over.
"""
import json
import os
import select
import sys
import termios
import tty


def main():
    with open(sys.argv[1]) as f:
        cfg = json.load(f)
    record = {"lines": [], "kill": False, "logged_in": False}

    def save():
        tmp = cfg["record"] + ".tmp"
        with open(tmp, "w") as f:
            json.dump(record, f)
        os.replace(tmp, cfg["record"])

    def out_bytes(data):
        view = memoryview(data)
        while view:
            view = view[os.write(1, view):]

    def out(text):
        out_bytes(text.encode("latin-1"))

    def talk(size):
        # Boot lines that hold neither the whole banner nor "login:".
        n, sent = 0, 0
        while size < 0 or sent < size:
            line = b"boot %08d: Linux 2.4.25-rthal5 (loc\r\n" % n
            if size >= 0:
                line = line[: size - sent]
            out_bytes(line)
            sent += len(line)
            n += 1

    def read_line(echo):
        data = b""
        while True:
            b = os.read(0, 1)
            if not b:
                return None, None
            if b == b"\n":
                return data.decode("latin-1"), "LF"
            if b == b"\r":
                r, _, _ = select.select([0], [], [], 0.05)
                if r:
                    nxt = os.read(0, 1)
                    if nxt == b"\n":
                        return data.decode("latin-1"), "CRLF"
                    if nxt and nxt != b"\0":
                        data = nxt
                        continue
                return data.decode("latin-1"), "CR"
            data += b
            if echo:
                os.write(1, b)

    def note(kind, text, ending):
        # The login's own lines are recorded by kind only.
        record["lines"].append({"kind": kind, "text": text if kind == "command" else "", "ending": ending})
        save()

    if os.isatty(0):
        tty.setraw(0, termios.TCSANOW)
    save()
    if cfg.get("talk", 0):
        talk(cfg["talk"])
    out(cfg.get("banner", "") + "\r\n")
    while True:
        out("localhost login: ")
        user, ending = read_line(True)
        if user is None:
            return 0
        note("user", user, ending)
        if not cfg.get("password_prompt", True):
            # Never asks for the password: a client waits for it in vain.
            while os.read(0, 1):
                pass
            return 0
        out("\r\nPassword: ")
        password, ending = read_line(False)
        if password is None:
            return 0
        note("password", password, ending)
        if user == cfg["user"] and password == cfg["password"]:
            break
        out("\r\nLogin incorrect\r\n")
    record["logged_in"] = True
    save()
    out("\r\n\r\nBusyBox v0.60.5 Built-in shell\r\n# ")
    while True:
        line, ending = read_line(True)
        if line is None:
            return 0
        note("command", line, ending)
        if line == "skill -9 MonitorApp":
            record["kill"] = True
            save()
        out("\r\n# ")


if __name__ == "__main__":
    sys.exit(main())
