"""Child processes of the Python harness: started so that they die with it,
stopped by their process id (or group). The tests' X servers and viewers and
the browser driver's chromedriver and Chromium all go through here. Callers put this folder
on sys.path (scripts/ holds no installed package).
"""

import ctypes
import glob
import os
import signal
import socket
import subprocess
import time

_PR_SET_PDEATHSIG = 1


def die_with_parent():
    """For Popen's preexec_fn: the child is killed when this process dies, in
    case a timeout kills it before its cleanup runs."""
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def stop(process, grace=3.0):
    """Stops a child by its process id: SIGTERM, SIGKILL after grace seconds,
    and reaps it. Nothing happens to one that has ended already."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()



def stop_group(process, grace=3.0):
    """Stops a child started with start_new_session=True and every process of
    its group (what it started, which are not our children): SIGTERM, then
    SIGKILL to what is left after grace seconds."""
    if process is None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break  # the group is gone
        deadline = time.monotonic() + grace
        while _group_alive(process) and time.monotonic() < deadline:
            time.sleep(0.02)
        if not _group_alive(process):
            break
    process.wait()


def _group_alive(process):
    """Some process of the group still runs. The dead wait as zombies for a
    parent that may be slow to reap them (the leader's children go to init),
    and count as gone."""
    process.poll()  # reaps the leader
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            with open(stat) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # ended meanwhile
        if fields[0] != "Z" and int(fields[2]) == process.pid:
            return True
    return False


def accepts(port, host="127.0.0.1"):
    """Something listens on host's port."""
    try:
        with socket.create_connection((host, port), timeout=1):
            return True
    except OSError:
        return False
