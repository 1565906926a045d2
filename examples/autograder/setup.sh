#!/usr/bin/env bash
# Gradescope's setup.sh: run once, as root, when the autograder's image is
# built, from /autograder/source, which holds this autograder's files: this
# script, run_autograder, the reference solution and its input, and the two
# Quorvane packages built on the image's distribution (quorvane_*.deb,
# libquorvane-dev_*.deb). Installs them, what builds a submission (pkg-config
# for a file, cmake for a CMake project) and what contains it (bubblewrap).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
cd "$(dirname "$0")"
apt-get update -qq
apt-get install -y bubblewrap pkg-config cmake
apt-get install -y ./quorvane_*.deb ./libquorvane-dev_*.deb
# The reference must build and run here, or no submission can be graded.
quorvane-grade --help >/dev/null
