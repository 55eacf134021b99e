# shellcheck shell=sh
# Sourced by the package tests: make_deb BUILD_DIR CPACK OUT_DIR makes the
# Debian package of a finished build in OUT_DIR and sets deb to its path,
# or ends the test as failed.
make_deb() {
    if ! "$2" -G DEB --config "$1/CPackConfig.cmake" -B "$3" >"$3.log" 2>&1; then
        cat "$3.log"
        echo "FAIL: cpack could not make the package"
        exit 1
    fi
    set -- "$3"/wxlm-remote_*.deb
    if [ $# -ne 1 ] || [ ! -f "$1" ]; then
        ls -l "$(dirname "$1")"
        echo "FAIL: expected one wxlm-remote_*.deb"
        exit 1
    fi
    # shellcheck disable=SC2034 # read by the test that sourced this
    deb=$1
}
