#!/usr/bin/python3
"""A real telnet server on 127.0.0.1 for one session.

Usage: telnetd_peer.py [program run instead of login, default /bin/sh]
Listens on a free loopback port, prints "PORT <n>" as its first line,
accepts one connection and runs inetutils telnetd on it the way inetd
would (the socket on stdin, stdout and stderr). Ends with the session.
"""
import os
import socket
import subprocess
import sys

TELNETD = "/usr/sbin/telnetd"


def main():
    login = sys.argv[1] if len(sys.argv) > 1 else "/bin/sh"
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(1)
    print("PORT %d" % srv.getsockname()[1], flush=True)
    conn, _ = srv.accept()
    srv.close()
    env = dict(os.environ, PS1="$ ")
    proc = subprocess.Popen([TELNETD, "-h", "-E", login], stdin=conn.fileno(), stdout=conn.fileno(),
                            stderr=conn.fileno(), env=env, close_fds=True)
    conn.close()
    return proc.wait()


if __name__ == "__main__":
    sys.exit(main())
