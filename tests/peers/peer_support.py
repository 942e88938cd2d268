"""Pieces shared by the simulated units: misbehaviour rules and the two
transports (a pty whose slave the program opens, or loopback TCP)."""
import os
import socket
import time
import tty


class Fault:
    """When a misbehaviour applies: "all", "first:N" (the first N times it
    is asked) or "every:N" (every Nth time)."""

    def __init__(self, rule):
        self.kind, _, n = rule.partition(":")
        self.n = int(n) if n else 0
        self.seen = 0

    def hit(self):
        self.seen += 1
        if self.kind == "all":
            return True
        if self.kind == "first":
            return self.seen <= self.n
        if self.kind == "every":
            return self.n > 0 and self.seen % self.n == 0
        raise ValueError("unknown fault rule " + self.kind)


def parse_faults(parser, specs, names):
    """--fault NAME[=RULE] arguments -> {name: Fault}; unknown names end the
    program through the argument parser."""
    faults = {}
    for spec in specs:
        name, _, rule = spec.partition("=")
        if name not in names:
            parser.error("unknown fault " + name)
        faults[name] = Fault(rule or "all")
    return faults


def run_pty(serve, announced=None):
    """Prints "PTY <slave path>" and runs serve(master fd) for ever. The
    slave stays open here, so the program may close and reopen its end."""
    master, slave = os.openpty()
    tty.setraw(slave)
    tty.setraw(master)
    print("PTY " + os.ttyname(slave), flush=True)
    if announced:
        announced()
    while True:
        serve(master)
        time.sleep(0.05)


def run_tcp(port, serve, announced=None):
    """Listens on 127.0.0.1, prints "PORT <n>" and runs serve(fd) for each
    connection, one at a time."""
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", port))
    srv.listen(1)
    print("PORT %d" % srv.getsockname()[1], flush=True)
    if announced:
        announced()
    while True:
        conn, _ = srv.accept()
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with conn:
            serve(conn.fileno())


def add_transport_arguments(parser):
    """--tcp (the default) or --pty, --port, and the repeatable --fault."""
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--tcp", action="store_true", help="listen on 127.0.0.1 (default)")
    mode.add_argument("--pty", action="store_true", help="hold the master side of a new pty")
    parser.add_argument("--port", type=int, default=0, help="TCP port (default: any free one)")
    parser.add_argument("--fault", action="append", default=[], metavar="NAME[=RULE]")


def run_transport(args, make_serve, announced=None):
    """Runs until interrupted. make_serve() builds a fresh unit and returns
    serve(fd) for it: one unit for the pty's life, one per TCP connection.
    announced(), when given, runs once the first line has been printed."""
    try:
        if args.pty:
            run_pty(make_serve(), announced)
        else:
            run_tcp(args.port, lambda fd: make_serve()(fd), announced)
    except KeyboardInterrupt:
        pass
