#!/bin/bash
# Installs what is missing, builds everything, and runs every test: the host
# tests of the directory and the tests that work the real window under Wine,
# of the 64-bit build and of the 32-bit product.
set -euo pipefail
cd "$(dirname "$0")"
trap 'echo "test.sh: $((SECONDS / 60)) min $((SECONDS % 60)) s"' EXIT
bash cmake/install-deps.sh
bash cmake/build-all.sh build
# The tests' Wine prefix, with its 32-bit half, takes minutes the first time
# where 32-bit code is emulated: made here, before any test's clock runs.
bash cmake/run-wine.sh build/win64 cmd /c exit
# One test at a time. The tests of a build share its Wine prefix and so one
# Wine server, which keeps one foreground window and one input queue for all
# its programs whatever their X display: a second test's window takes the
# focus, and keys sent by one test reach the other's window (measured: the
# typing group beside the lists group in one prefix lost a typed "0").
# Ending, by contrast, is safe: a run leaves the others in its prefix running
# (cmake/wine-env.sh).
ctest --test-dir build/host --output-on-failure -j 1 "$@"
