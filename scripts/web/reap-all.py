#!/usr/bin/env python3
"""Runs a command and waits for every process it starts, to the last, before exiting with the
command's status. Chromium's zygote hands its renderers to the system's init, so their time would
be missing from what `time` or CI measure for the browser test: as a child subreaper this process
adopts them instead, and their time is counted with its own."""
import ctypes
import os
import signal
import subprocess
import sys

PR_SET_CHILD_SUBREAPER = 36
if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
    sys.exit(f"reap-all: prctl failed: {os.strerror(ctypes.get_errno())}")
command = subprocess.Popen(sys.argv[1:])
signal.signal(signal.SIGINT, lambda *_: command.send_signal(signal.SIGINT))
signal.signal(signal.SIGTERM, lambda *_: command.send_signal(signal.SIGTERM))
status = command.wait()
while True:
    try:
        os.wait()
    except ChildProcessError:
        break
sys.exit(status if status >= 0 else 128 - status)
