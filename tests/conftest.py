"""pytest's settings for the Python tests (end-to-end and reliability): the
programs under test come from the command line, as ctest passes them."""

import os
import signal
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))  # xsession


def pytest_addoption(parser):
    parser.addoption("--viewer", help="the viewer binary under test")
    parser.addoption("--seconds", type=float, default=10, help="how long the soak drags")
    parser.addoption("--keep-loaded", help="keep_loaded.so, preloaded into the sanitizer build")
    parser.addoption("--suppressions", help="LeakSanitizer suppressions for Mesa")
    parser.addoption("--checks", choices=("on", "off"), help="whether the build has the friendly checks")
    parser.addoption("--mistake", help="the mistake scene to run")
    parser.addoption("--web-dir", help="the web build folder the browser tests open")
    parser.addoption("--reference", help="web_reference, which draws the desktop's pictures")
    parser.addoption("--work-dir", help="where the browser tests keep their pictures")
    parser.addoption("--record", help="quorvane-record")
    parser.addoption("--glut-probe", help="glut_probe, which logs every GLUT callback")
    parser.addoption("--scene-probe", help="scene_probe, a viewer program for the recorder's tests")
    parser.addoption("--lit-mesh", help="the lit_mesh example")
    parser.addoption("--catch-game", help="the catch_game example")
    parser.addoption("--pointer-scene", help="e2e_pointer_scene, whose wheel zooms the orbit")
    parser.addoption("--grade", help="quorvane-grade, installed with the library")
    parser.addoption("--stop-shim", help="stop_at_frame.so, which stops a program after a given swap")
    parser.addoption("--prefix", help="an install of this tree (the consumer tests' ~/.local)")


def pytest_configure(config):
    # ctest's timeout may send SIGTERM first: unwind through the tests' finally
    # blocks, which stop every process they started, instead of dying at once.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))


def _path(request, option):
    value = request.config.getoption(option)
    if not value:
        pytest.fail("%s was not given" % option)
    return os.path.abspath(value)


@pytest.fixture
def binary(request):
    return _path(request, "--viewer")


@pytest.fixture
def seconds(request):
    return request.config.getoption("--seconds")


@pytest.fixture
def keep_loaded(request):
    return _path(request, "--keep-loaded")


@pytest.fixture
def suppressions(request):
    return _path(request, "--suppressions")


@pytest.fixture
def checks(request):
    return request.config.getoption("--checks")


@pytest.fixture
def mistake(request):
    return request.config.getoption("--mistake")


@pytest.fixture
def recorder(request):
    return _path(request, "--record")


@pytest.fixture
def viewer(request):
    return _path(request, "--viewer")


@pytest.fixture
def glut_probe(request):
    return _path(request, "--glut-probe")


@pytest.fixture
def scene_probe(request):
    return _path(request, "--scene-probe")


@pytest.fixture
def stop_shim(request):
    return _path(request, "--stop-shim")


@pytest.fixture
def lit_mesh(request):
    return _path(request, "--lit-mesh")


@pytest.fixture
def catch_game(request):
    return _path(request, "--catch-game")


@pytest.fixture
def pointer_scene(request):
    return _path(request, "--pointer-scene")


@pytest.fixture
def prefix(request):
    return _path(request, "--prefix")
