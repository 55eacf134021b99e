#!/bin/sh
# --version and --help of each program, as a user, a script or the manual
# page's generator asks for them: with no display at all, the desktop
# program's included. Each answers on standard output with exit status 0,
# and fails when the answer cannot be written.
#   program_info_test.sh VERSION PROGRAM...
set -u
version=$1
shift

work=$(mktemp -d "${TMPDIR:-/tmp}/wxlm-info-XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Qt on X11 with no display to reach: a program that made its application
# object before answering would stop here.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$@"
}

for program in "$@"; do
    name=$(basename "$program")

    if ! run "$program" --version >"$work/out" 2>"$work/err"; then
        fail "$name --version failed: $(cat "$work/err")"
    fi
    first=$(head -n 1 "$work/out")
    case "$name:$first" in
        "wxlm-remote:wxlm-remote $version (Qt "[0-9]*")") ;;
        "wxlm-remote:"*) fail "$name --version says '$first', not the version and Qt's" ;;
        *:"$name $version") ;;
        *) fail "$name --version says '$first', not '$name $version'" ;;
    esac
    grep -q '^Copyright (c) [0-9]' "$work/out" || fail "$name --version has no copyright line"
    grep -q '^License MIT' "$work/out" || fail "$name --version names no licence"

    if ! run "$program" --help >"$work/out" 2>"$work/err"; then
        fail "$name --help failed: $(cat "$work/err")"
    fi
    head -n 1 "$work/out" | grep -q "^Usage: $name " || fail "$name --help has no usage line"
    for option in --help --version; do
        grep -q -- "^  $option " "$work/out" || fail "$name --help does not list $option"
    done
    grep -q '^Exit status:$' "$work/out" || fail "$name --help tells no exit status"

    # A full disk is no answer.
    for option in --help --version; do
        if run "$program" "$option" >/dev/full 2>"$work/err"; then
            fail "$name $option reported success writing to a full disk"
        elif ! grep -q "cannot write standard output" "$work/err"; then
            fail "$name $option to a full disk said: $(cat "$work/err")"
        fi
    done
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "--version and --help answered by: $*"
