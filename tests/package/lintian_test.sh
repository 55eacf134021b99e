#!/bin/sh
# Debian's own package checker on each package made from this build: any
# error or warning fails. Its informational notes are shown in the log, and
# each finding with its explanation.
#   lintian_test.sh BUILD_DIR CPACK
# Exit 77 (skipped) where lintian is not installed: scripts/install-deps
# --lint installs it.
set -eu
build=$1
cpack=$2

if ! command -v lintian >/dev/null 2>&1; then
    echo "skipped: lintian is not installed (scripts/install-deps --lint installs it)"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/wxlm-lintian-XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/package/make_deb.sh
. "$(dirname "$0")/make_deb.sh"
make_debs "$build" "$cpack" "$work/out"

# All at once, as one group: the checker also compares packages of one
# source with each other. Each finding names its package.
status=0
# shellcheck disable=SC2086 # the paths have no blanks
lintian --display-info --info --fail-on error,warning $debs >"$work/lintian.log" 2>&1 || status=$?
# Run as root, lintian says it would rather not be; that is no finding.
grep -v 'running with root privileges' "$work/lintian.log" || true
if [ "$status" -ne 0 ]; then
    echo "FAIL: lintian found errors or warnings (exit status $status)"
    exit 1
fi
for deb in $debs; do
    echo "lintian: no error and no warning in $(basename "$deb")"
done
