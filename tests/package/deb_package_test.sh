#!/bin/sh
# Builds the Debian packages from a finished build, unpacks each into a
# temporary root of its own and checks what an operator would get: each
# package's file list, its declared dependencies (Qt only for the desktop
# program), and programs that start.
#   deb_package_test.sh BUILD_DIR CPACK
# Exit 77 (skipped) where the Debian tools are missing.
set -eu
build=$1
cpack=$2

for tool in dpkg-deb dpkg-shlibdeps readelf; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wxlm-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/package/make_deb.sh
. "$(dirname "$0")/make_deb.sh"
make_debs "$build" "$cpack" "$work/out"
arch=$(dpkg --print-architecture)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Every file each package installs, and nothing else: no caches of the
# desktop's databases, no tests, no build leftovers; each manual page in
# the package of its program.
# check_files DEB ROOT: ROOT gets the unpacked package; the list to compare
# with is read from standard input.
check_files() {
    dpkg-deb -x "$1" "$2"
    (cd "$2" && find . ! -type d | sort) >"$work/files"
    sort >"$work/expected"
    if ! diff -u "$work/expected" "$work/files"; then
        fail "the files of $(basename "$1") differ from the list (- expected, + packaged)"
    fi
}
tools=$work/tools
remote=$work/remote
python=$work/python
check_files "$deb_tools" "$tools" <<'LIST'
./usr/bin/wxlm-camsim
./usr/bin/wxlm-cli
./usr/lib/wxlm-remote/libclsersim.so
./usr/share/bash-completion/completions/wxlm-cli
./usr/share/doc/wxlm-tools/changelog.gz
./usr/share/doc/wxlm-tools/copyright
./usr/share/lintian/overrides/wxlm-tools
./usr/share/man/man1/wxlm-camsim.1.gz
./usr/share/man/man1/wxlm-cli.1.gz
LIST
check_files "$deb_remote" "$remote" <<'LIST'
./usr/bin/wxlm-remote
./usr/share/applications/wxlm-remote.desktop
./usr/share/doc/wxlm-remote/changelog.gz
./usr/share/doc/wxlm-remote/copyright
./usr/share/icons/hicolor/48x48/apps/wxlm-remote.png
./usr/share/icons/hicolor/scalable/apps/wxlm-remote.svg
./usr/share/lintian/overrides/wxlm-remote
./usr/share/man/man1/wxlm-remote.1.gz
./usr/share/mime/packages/wxlm-remote-mime.xml
LIST
if [ -n "$deb_python" ]; then
    # The module, named for the Python it was built for, and its types as a
    # stub-only package type checkers find by its name.
    module=$(basename "$build"/python/wxlm.*.so)
    check_files "$deb_python" "$python" <<LIST
./usr/lib/python3/dist-packages/$module
./usr/lib/python3/dist-packages/wxlm-stubs/__init__.pyi
./usr/lib/python3/dist-packages/wxlm-stubs/py.typed
./usr/share/doc/python3-wxlm/changelog.gz
./usr/share/doc/python3-wxlm/copyright
./usr/share/lintian/overrides/python3-wxlm
LIST
fi

# The control fields apt reads, and the dependencies each package needs:
# found by dpkg-shlibdeps from its own files, and for the desktop program
# the display plugins Qt loads at run time.
version=""
# check_control DEB PACKAGE NEEDED...
check_control() {
    deb=$1
    package=$2
    shift 2
    name=$(basename "$deb")
    case "$name" in
        "${package}_"*"_${arch}.deb") ;;
        *) fail "$name is not named ${package}_<version>_${arch}.deb" ;;
    esac
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = "$package" ] || fail "$name: Package is '$(field Package)'"
    [ "$(field Architecture)" = "$arch" ] || fail "$name: Architecture is '$(field Architecture)'"
    [ "$(field Source)" = wxlm-remote ] || fail "$name: Source is '$(field Source)'"
    [ -n "$(field Maintainer)" ] || fail "$name: no Maintainer"
    [ -n "$(field Description)" ] || fail "$name: no Description"
    if [ -z "$version" ]; then
        version=$(field Version)
        [ -n "$version" ] || fail "$name: no Version"
    elif [ "$(field Version)" != "$version" ]; then
        fail "$name: Version $(field Version), the others $version"
    fi
    depends=$(field Depends)
    for needed in "$@"; do
        case ", $depends," in
            *", $needed "* | *", $needed,"*) ;;
            *) fail "$name: Depends lacks $needed: $depends" ;;
        esac
    done
    echo "$name: Depends: $depends"
}
check_control "$deb_tools" wxlm-tools libc6 libstdc++6
check_control "$deb_remote" wxlm-remote libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
    qt6-qpa-plugins
if [ -n "$deb_python" ]; then
    check_control "$deb_python" python3-wxlm libc6 libstdc++6 python3
    # Only the Python the module was built for loads it.
    minor=$(/usr/bin/python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])' 2>/dev/null ||
        true)
    case "$(dpkg-deb -f "$deb_python" Depends)" in
        *"python3 (>= $minor~), python3 (<< "*) ;;
        *) fail "python3-wxlm does not depend on Python $minor alone: $(dpkg-deb -f "$deb_python" Depends)" ;;
    esac
fi

# Only the desktop program needs Qt: no other package asks for it, and
# none of their files links it.
for deb in $deb_tools $deb_python; do
    for relation in Depends Pre-Depends Recommends; do
        case "$(dpkg-deb -f "$deb" "$relation")" in
            *qt6* | *libqt*) fail "$(basename "$deb") names Qt in $relation" ;;
        esac
    done
done
for root in "$tools" "$python"; do
    [ -d "$root" ] || continue
    find "$root" -type f | while read -r file; do
        if readelf -d "$file" 2>/dev/null | grep -i 'NEEDED.*libQt'; then
            echo "FAIL: ${file#"$root"} links Qt"
        fi
    done >>"$work/qt-links"
done
if [ -s "$work/qt-links" ]; then
    cat "$work/qt-links"
    fail "a file outside wxlm-remote links Qt"
fi

# No maintainer scripts: nothing in a package needs one (the simulated
# library lies where the loader never looks, so ldconfig has nothing to do).
for deb in $debs; do
    rm -rf "$work/control"
    dpkg-deb --control "$deb" "$work/control"
    for file in "$work/control"/*; do
        case "$(basename "$file")" in
            control | md5sums) ;;
            *) fail "$(basename "$deb") has a maintainer script: $(basename "$file")" ;;
        esac
    done
done

# Each package carries the licence and the changelog, which tells the
# packages' version.
for pair in "$tools:wxlm-tools" "$remote:wxlm-remote" "$python:python3-wxlm"; do
    root=${pair%%:*}
    package=${pair#*:}
    [ -d "$root" ] || continue
    doc=$root/usr/share/doc/$package
    grep -qx 'License: Expat' "$doc/copyright" || fail "the copyright file of $package names no licence"
    gzip -dc "$doc/changelog.gz" >"$work/changelog"
    if command -v dpkg-parsechangelog >/dev/null 2>&1; then
        logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
        [ "$logged" = "$version" ] || fail "the changelog of $package says '$logged', not $version"
    fi
done
for program in wxlm-cli wxlm-camsim; do
    said=$("$tools/usr/bin/$program" --version | head -n 1)
    [ "$said" = "$program $version" ] || fail "$program --version says '$said'"
done

# What a user of wxlm-cli looks for in its manual page, as man shows it
# (wide enough that no paragraph is broken).
page=$work/wxlm-cli.txt
if ! MANWIDTH=2000 man -l "$tools/usr/share/man/man1/wxlm-cli.1.gz" >"$page" 2>"$work/man.err"; then
    fail "man cannot show wxlm-cli's page: $(cat "$work/man.err")"
fi
while IFS='|' read -r what text; do
    grep -qF -- "$text" "$page" || fail "man wxlm-cli lacks $what: $text"
done <<'TEXTS'
the commands|read-all [-o FILE]
the commands|write-all FILE
the commands|diff FILE --camera
the commands|detect
the commands|watch [--interval SECONDS] [--against FILE] [--exit-on-change]
the exit statuses|Exit status:
the exit statuses|stopped at the --deadline
the deadline|bounds a whole run
the file rules|only when their size is a settings file's (332 bytes)
the value checks|A set with any value outside sends nothing and stores nothing
the comparison|compare the settings a write of all settings sets
the file rules|keeps the old file's permissions and owner
TEXTS

# The programs start from where they were installed.
for program in wxlm-cli wxlm-camsim; do
    if ! "$tools/usr/bin/$program" --help >"$work/help" 2>&1; then
        cat "$work/help"
        fail "$program --help failed"
    fi
done
if ! "$tools/usr/bin/wxlm-cli" --library "$tools/usr/lib/wxlm-remote/libclsersim.so" get 19 \
    >"$work/get" 2>&1; then
    cat "$work/get"
    fail "wxlm-cli cannot read the packaged simulated library"
fi

# The module loads into the system's Python from where its package put it
# and reads the simulated library of the tools package.
if [ -n "$deb_python" ]; then
    if ! PYTHONPATH=$python/usr/lib/python3/dist-packages /usr/bin/python3 -c '
import sys, wxlm
with wxlm.open(library=sys.argv[1]) as cam:
    assert len(cam.read_all()) == 76
' "$tools/usr/lib/wxlm-remote/libclsersim.so" >"$work/python.log" 2>&1; then
        cat "$work/python.log"
        fail "the packaged Python module cannot read the packaged simulated library"
    fi
fi

# The menu entry names the program and the icon that the package brings.
desktop=$remote/usr/share/applications/wxlm-remote.desktop
grep -qx 'Exec=wxlm-remote %f' "$desktop" || fail "the desktop entry does not start wxlm-remote"
grep -qx 'Icon=wxlm-remote' "$desktop" || fail "the desktop entry has no wxlm-remote icon"
grep -qx 'MimeType=application/x-wxlm-settings;' "$desktop" ||
    fail "the desktop entry does not open settings files"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the entry"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
for deb in $debs; do
    echo "$(basename "$deb"): $(dpkg-deb -c "$deb" | grep -vc '/$') files"
done
