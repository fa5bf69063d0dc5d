#!/usr/bin/env python3
"""Runs a command and waits for every process it starts, to the last, before exiting with the
command's status. Chromium's zygote hands its renderers to the system's init, so their time would
be missing from what `time` or CI measure for the browser test: as a child subreaper this process
adopts them instead, and their time is counted with its own. A process still running a minute
after the command has ended is killed, so that a stray helper never holds CI up."""
import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
LINGER_SECONDS = 60

if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
    sys.exit(f"reap-all: prctl failed: {os.strerror(ctypes.get_errno())}")
command = subprocess.Popen(sys.argv[1:])
signal.signal(signal.SIGINT, lambda *_: command.send_signal(signal.SIGINT))
signal.signal(signal.SIGTERM, lambda *_: command.send_signal(signal.SIGTERM))
status = command.wait()


def children():
    """The processes this one is the parent of now (adopted ones included)."""
    mine = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        if parent == os.getpid():
            mine.append(int(entry))
    return mine


deadline = time.monotonic() + LINGER_SECONDS
killed = set()
while True:
    try:
        pid, _ = os.waitpid(-1, os.WNOHANG)
    except ChildProcessError:
        break
    if pid:
        continue
    if time.monotonic() > deadline:
        # Past the deadline, every child is killed, also one adopted from a killed one.
        for pid in set(children()) - killed:
            print(f"reap-all: process {pid} still runs after the test; killed", file=sys.stderr)
            killed.add(pid)
            os.kill(pid, signal.SIGKILL)
    time.sleep(0.1)
sys.exit(status if status >= 0 else 128 - status)
