# shellcheck shell=sh
# Sourced by the package tests: make_debs BUILD_DIR CPACK OUT_DIR makes the
# Debian packages of a finished build in OUT_DIR and sets debs to their
# paths, deb_tools, deb_remote and deb_python to each one's (deb_remote
# empty where the build has no desktop program, deb_python where it has no
# Python module), or ends the test as failed.
make_debs() {
    if ! "$2" -G DEB --config "$1/CPackConfig.cmake" -B "$3" >"$3.log" 2>&1; then
        cat "$3.log"
        echo "FAIL: cpack could not make the packages"
        exit 1
    fi
    # shellcheck disable=SC2034 # read by the test that sourced this
    deb_tools=$(one_deb "$3" wxlm-tools) || exit 1
    expected=1
    deb_remote=""
    if grep -qx 'WXLM_GUI:BOOL=ON' "$1/CMakeCache.txt"; then
        deb_remote=$(one_deb "$3" wxlm-remote) || exit 1
        expected=$((expected + 1))
    fi
    deb_python=""
    if ls "$1"/python/wxlm.*.so >/dev/null 2>&1; then
        deb_python=$(one_deb "$3" python3-wxlm) || exit 1
        expected=$((expected + 1))
    fi
    # shellcheck disable=SC2034
    debs="$deb_tools $deb_remote $deb_python"
    # Nothing beside them: a file outside every component would have made
    # a package of its own.
    set -- "$3"/*.deb
    if [ $# -ne "$expected" ]; then
        ls -l "$3"
        echo "FAIL: expected $expected packages, cpack made $#"
        exit 1
    fi
}

# one_deb OUT_DIR PACKAGE: the path of PACKAGE_*.deb, the only one.
one_deb() {
    set -- "$1/$2"_*.deb
    if [ $# -ne 1 ] || [ ! -f "$1" ]; then
        ls -l "$(dirname "$1")" >&2
        echo "FAIL: expected one $(basename "$1")" >&2
        return 1
    fi
    echo "$1"
}
