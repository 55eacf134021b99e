#!/bin/sh
# The Python module's wheel as a user builds and installs it, offline: pip
# of Debian's own Python builds it from the source tree with Debian's
# setuptools, a fresh venv installs it without an index, and there the
# module loads, tells the project's version through the package metadata,
# brings its types, and reads the simulated camera.
#   python_wheel_test.sh SOURCE_DIR BUILD_DIR VERSION SIM_LIBRARY
# The module is taken from BUILD_DIR, where the suite has built it already
# (WXLM_CMAKE_BUILD_DIR), so it is not compiled a second time.
set -eu
source=$1
build=$2
version=$3
library=$4
python=/usr/bin/python3

work=$(mktemp -d "${TMPDIR:-/tmp}/wxlm-wheel-XXXXXX")
trap 'rm -rf "$work"' EXIT

# run LOG COMMAND...: the command's output only when it fails.
run() {
    log=$1
    shift
    if ! "$@" >"$work/$log" 2>&1; then
        cat "$work/$log"
        echo "FAIL: $*"
        exit 1
    fi
}

# No index, no cache and no isolated build environment: everything comes
# from the system, so nothing can be fetched.
cd "$source"
run wheel.log env WXLM_CMAKE_BUILD_DIR="$build" CMAKE_BUILD_PARALLEL_LEVEL=2 \
    PIP_CONFIG_FILE=/dev/null \
    "$python" -m pip wheel --no-index --no-build-isolation --no-deps --no-cache-dir -w "$work/dist" .
set -- "$work"/dist/wxlm-"$version"-*.whl
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    ls -l "$work/dist"
    echo "FAIL: expected one wheel wxlm-$version-*.whl"
    exit 1
fi
wheel=$1

run venv.log "$python" -m venv "$work/venv"
run install.log env PIP_CONFIG_FILE=/dev/null \
    "$work/venv/bin/python" -m pip install --no-index --no-cache-dir "$wheel"

# Out of the source tree, so only the installed module can be imported.
cd "$work"
if ! "$work/venv/bin/python" - "$version" "$library" >"$work/check.log" 2>&1 <<'PY'; then
import importlib.metadata
import os
import sys

import wxlm

version, library = sys.argv[1:]
venv = os.path.realpath(sys.prefix)
assert os.path.realpath(wxlm.__file__).startswith(venv + os.sep), wxlm.__file__
assert importlib.metadata.version("wxlm") == version, importlib.metadata.version("wxlm")
assert wxlm.__version__ == version, wxlm.__version__

# The types, as the stub-only package type checkers look for beside the
# module.
files = {str(f) for f in importlib.metadata.files("wxlm")}
for stub in ("wxlm-stubs/__init__.pyi", "wxlm-stubs/py.typed"):
    assert stub in files, sorted(files)
stubs = os.path.join(os.path.dirname(wxlm.__file__), "wxlm-stubs", "__init__.pyi")
assert "def open(" in open(stubs, encoding="utf-8").read()

with wxlm.open(library=library) as cam:
    assert cam.model == 730, cam.model
    settings = cam.read_all()
    assert len(settings) == 76, len(settings)
PY
    cat "$work/check.log"
    echo "FAIL: the installed wheel does not work"
    exit 1
fi
# The module needs no Qt.
if readelf -d "$work"/venv/lib/python3*/site-packages/wxlm.*.so | grep -i 'NEEDED.*libQt'; then
    echo "FAIL: the module links Qt"
    exit 1
fi
echo "$(basename "$wheel"): installs into a fresh venv and reads the simulated camera"
