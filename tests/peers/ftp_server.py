#!/usr/bin/python3
"""FTP server on 127.0.0.1 for upload tests.

Usage: ftp_server.py --root DIR --user NAME [--readonly SUBDIR]... [--throttle BYTES_PER_SEC]
The password is read from the environment variable FTP_PEER_PASSWORD so it
never shows in a process list. Prints "PORT <n>" as its first line, then
serves until killed. --readonly makes a folder below the root refuse writes
through the server's own permission model (root's file permissions would not).
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--readonly", action="append", default=[])
    p.add_argument("--throttle", type=int, default=0)
    a = p.parse_args()
    password = os.environ.get("FTP_PEER_PASSWORD", "")
    if not password:
        print("FTP_PEER_PASSWORD not set", file=sys.stderr)
        return 2

    logging.basicConfig(level=logging.WARNING)
    auth = DummyAuthorizer()
    auth.add_user(a.user, password, a.root, perm="elradfmwMT")
    for d in a.readonly:
        auth.override_perm(a.user, os.path.join(a.root, d), perm="elr", recursive=True)

    class Handler(FTPHandler):
        pass

    Handler.authorizer = auth
    Handler.banner = "test peer ready"
    Handler.auth_failed_timeout = 0.1
    if a.throttle > 0:
        class Dtp(ThrottledDTPHandler):
            pass
        Dtp.read_limit = a.throttle
        Dtp.write_limit = a.throttle
        Handler.dtp_handler = Dtp

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
