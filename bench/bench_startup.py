#!/usr/bin/env python3
# Start-up beside CuteCom: the time from exec to the program's first visible
# top-level window (polled through xdotool) and its anonymous memory a second
# later, median of N alternating runs, each with a fresh HOME. Run by hand on
# an X display with a window manager:
#   DISPLAY=:20 python3 bench/bench_startup.py build/release/app/tessaline [N]
#
# Figures from a Release build on a shared, busy machine (Dec 2026, Xvfb
# and openbox, 7 runs): with every work station built in the load and a
# lock file made for each of the 64 instance slots, 0.42 to 1.59 s against
# CuteCom's 0.23 to 0.52 s (1.8 to 3.2 x), 26 MB anonymous; with the
# stations built on first use and only the slots with a file tried, 0.16
# to 0.35 s against 0.22 to 0.49 s (0.7 to 0.8 x), 6.8 MB (CuteCom 14.7 MB).
import os
import statistics
import subprocess
import sys
import tempfile
import time


def once(cmd):
    env = dict(os.environ, HOME=tempfile.mkdtemp())
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while time.monotonic() - t0 < 20:
        r = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(p.pid)],
                           capture_output=True, text=True, env=env)
        if r.stdout.strip():
            break
        time.sleep(0.005)
    shown = time.monotonic() - t0
    time.sleep(1.0)
    with open(f'/proc/{p.pid}/status') as f:
        anon = next(int(line.split()[1]) for line in f if line.startswith('RssAnon'))
    p.terminate()
    p.wait()
    return shown, anon / 1024


def main():
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    programs = {'tessaline': [sys.argv[1]], 'cutecom': ['cutecom']}
    results = {name: [] for name in programs}
    for _ in range(runs):
        for name, cmd in programs.items():
            results[name].append(once(cmd))
    for name, rows in results.items():
        print(f'{name}: to the window {statistics.median(r[0] for r in rows):.3f} s, '
              f'anonymous memory {statistics.median(r[1] for r in rows):.1f} MB')


if __name__ == '__main__':
    main()
