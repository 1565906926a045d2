#!/usr/bin/env bash
# One command for a scene file of one's own: scripts/web.sh FILE.cpp, with no
# display, builds build-web/NAME/index.html and saves a screenshot of it. Run
# on the shapes example; the screenshot must show the scene, not a blank page.
# With --serve it serves that page alone, with what it loads.
# Usage: web_sh_scene_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
rm -rf build-web/shapes
shot=$(env -u DISPLAY scripts/web.sh examples/shapes.cpp)
for f in index.html index.js index.wasm; do
  test -s "build-web/shapes/$f" || { echo "FAILED: no build-web/shapes/$f" >&2; exit 1; }
done
test "$shot" = "$PWD/build-web/shapes/screenshot.png" || { echo "FAILED: web.sh printed $shot" >&2; exit 1; }
/usr/bin/python3 - "$shot" <<'PY'
import sys
sys.path.insert(0, "scripts")
import pictures
picture = pictures.read(sys.argv[1])
colours = {picture.pixel(x, y) for y in range(0, picture.height, 4) for x in range(0, picture.width, 4)}
# The page alone (white, the heading, the clear colour) has a handful of colours.
assert len(colours) > 20, "the screenshot shows %d colours: no scene drawn" % len(colours)
print("the page and its screenshot are there (%d colours)" % len(colours))
PY

# Served (--serve PORT), the scene's folder gives out its page and what the
# page loads, and nothing of its build tree or of the rest of build-web/; a
# port another program holds is refused, its address never printed.
/usr/bin/python3 - <<'PY'
import socket, subprocess, sys, time, urllib.error, urllib.request

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]

def fetch(url):
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    try:
        with opener.open(url, timeout=10) as reply:
            return reply.status, reply.read()
    except urllib.error.HTTPError as error:
        return error.code, b""

command = ["env", "-u", "DISPLAY", "scripts/web.sh", "examples/shapes.cpp", "--serve"]
server = subprocess.Popen(command + [str(free_port())], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
try:
    address = server.stdout.readline().strip()
    assert address.startswith("http://127.0.0.1:"), "web.sh --serve printed %r" % address
    page = open("build-web/shapes/index.html", "rb").read()
    wanted = {"": 200, "index.html": 200, "index.js": 200, "index.wasm": 200, "screenshot.png": 404,
              "build/CMakeCache.txt": 404, "CMakeCache.txt": 404, "../index.html": 404, "examples/shapes.html": 404}
    got = {path: fetch(address + path) for path in wanted}
    wrong = ["%s: %d" % (path, got[path][0]) for path in wanted if got[path][0] != wanted[path]]
    assert not wrong, "FAILED: the scene's server answered %s" % wrong
    assert got["index.html"][1] == page, "FAILED: / is not the scene's page"
finally:
    server.terminate()
    server.wait(10)

with socket.socket() as other:  # another program's server on the port
    other.bind(("127.0.0.1", 0))
    other.listen()
    port = other.getsockname()[1]
    result = subprocess.run(command + [str(port)], capture_output=True, text=True, timeout=300)
assert result.returncode != 0 and result.stdout == "", \
    "FAILED: web.sh --serve on a port taken: status %d, printed %r" % (result.returncode, result.stdout)
assert "port %d" % port in result.stderr and "taken" in result.stderr, "FAILED: it said %r" % result.stderr
print("served: the scene's page and its files only; a port taken refused")
PY
