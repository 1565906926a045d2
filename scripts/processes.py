"""Child processes of the Python harness: started so that they die with it,
stopped by their process id. The tests' X servers and viewers and the browser
driver's HTTP server and Chromium all go through here. Callers put this folder
on sys.path (scripts/ holds no installed package).
"""

import ctypes
import signal
import subprocess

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
