#!/bin/sh
# Builds the Debian package from a finished build, unpacks it into a
# temporary root and checks what an operator would get: the file list, the
# declared dependencies, and programs that start.
#   deb_package_test.sh BUILD_DIR CPACK
# Exit 77 (skipped) where the Debian tools are missing.
set -eu
build=$1
cpack=$2

for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wxlm-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/package/make_deb.sh
. "$(dirname "$0")/make_deb.sh"
make_deb "$build" "$cpack" "$work/out"
arch=$(dpkg --print-architecture)
case "$deb" in
    *"_${arch}.deb") ;;
    *) echo "FAIL: $deb is not named for $arch"; exit 1 ;;
esac

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Every file the package installs, and nothing else: no caches of the
# desktop's databases, no tests, no build leftovers.
root=$work/root
dpkg-deb -x "$deb" "$root"
(cd "$root" && find . ! -type d | sort) >"$work/files"
sort >"$work/expected" <<'LIST'
./usr/bin/wxlm-camsim
./usr/bin/wxlm-cli
./usr/bin/wxlm-remote
./usr/lib/wxlm-remote/libclsersim.so
./usr/share/applications/wxlm-remote.desktop
./usr/share/bash-completion/completions/wxlm-cli
./usr/share/doc/wxlm-remote/changelog.gz
./usr/share/doc/wxlm-remote/copyright
./usr/share/icons/hicolor/48x48/apps/wxlm-remote.png
./usr/share/icons/hicolor/scalable/apps/wxlm-remote.svg
./usr/share/lintian/overrides/wxlm-remote
./usr/share/man/man1/wxlm-camsim.1.gz
./usr/share/man/man1/wxlm-cli.1.gz
./usr/share/man/man1/wxlm-remote.1.gz
./usr/share/mime/packages/wxlm-remote-mime.xml
LIST
# The Python module, named for the Python it was built for.
for module in "$build"/python/wxlm.*.so; do
    [ -f "$module" ] || continue
    echo "./usr/lib/python3/dist-packages/$(basename "$module")" >>"$work/expected"
    # Its types, as a stub-only package type checkers find by its name.
    echo "./usr/lib/python3/dist-packages/wxlm-stubs/__init__.pyi" >>"$work/expected"
    echo "./usr/lib/python3/dist-packages/wxlm-stubs/py.typed" >>"$work/expected"
done
sort -o "$work/expected" "$work/expected"
if ! diff -u "$work/expected" "$work/files"; then
    fail "the package's files differ from the list (- expected, + packaged)"
fi

# The control fields apt reads.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = wxlm-remote ] || fail "Package is '$(field Package)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Version)" ] || fail "no Version"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
# Found by dpkg-shlibdeps from the programs, and the display plugins Qt
# loads at run time.
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    case ", $depends," in
        *", $needed "* | *", $needed,"*) ;;
        *) fail "Depends lacks $needed: $depends" ;;
    esac
done

# No maintainer scripts: nothing in the package needs one (the simulated
# library lies where the loader never looks, so ldconfig has nothing to do).
dpkg-deb --control "$deb" "$work/control"
for file in "$work/control"/*; do
    case "$(basename "$file")" in
        control | md5sums) ;;
        *) fail "the package has a maintainer script: $(basename "$file")" ;;
    esac
done

# The changelog and the programs tell the package's version.
version=$(field Version)
gzip -dc "$root/usr/share/doc/wxlm-remote/changelog.gz" >"$work/changelog"
if command -v dpkg-parsechangelog >/dev/null 2>&1; then
    logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
    [ "$logged" = "$version" ] || fail "the changelog's version is '$logged', not $version"
fi
for program in wxlm-cli wxlm-camsim; do
    said=$("$root/usr/bin/$program" --version | head -n 1)
    [ "$said" = "$program $version" ] || fail "$program --version says '$said'"
done
grep -qx 'License: Expat' "$root/usr/share/doc/wxlm-remote/copyright" ||
    fail "the copyright file names no licence"

# What a user of wxlm-cli looks for in its manual page, as man shows it
# (wide enough that no paragraph is broken).
page=$work/wxlm-cli.txt
if ! MANWIDTH=2000 man -l "$root/usr/share/man/man1/wxlm-cli.1.gz" >"$page" 2>"$work/man.err"; then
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
    if ! "$root/usr/bin/$program" --help >"$work/help" 2>&1; then
        cat "$work/help"
        fail "$program --help failed"
    fi
done
if ! "$root/usr/bin/wxlm-cli" --library "$root/usr/lib/wxlm-remote/libclsersim.so" get 19 \
    >"$work/get" 2>&1; then
    cat "$work/get"
    fail "wxlm-cli cannot read the packaged simulated library"
fi

# The module loads into the system's Python from where it was installed and
# reads the packaged simulated library.
if [ -x /usr/bin/python3 ] && ls "$root"/usr/lib/python3/dist-packages/wxlm.*.so >/dev/null 2>&1; then
    if ! PYTHONPATH=$root/usr/lib/python3/dist-packages /usr/bin/python3 -c '
import sys, wxlm
with wxlm.open(library=sys.argv[1]) as cam:
    assert len(cam.read_all()) == 76
' "$root/usr/lib/wxlm-remote/libclsersim.so" >"$work/python" 2>&1; then
        cat "$work/python"
        fail "the packaged Python module cannot read the packaged simulated library"
    fi
fi

# The menu entry names the program and the icon that the package brings.
desktop=$root/usr/share/applications/wxlm-remote.desktop
grep -qx 'Exec=wxlm-remote %f' "$desktop" || fail "the desktop entry does not start wxlm-remote"
grep -qx 'Icon=wxlm-remote' "$desktop" || fail "the desktop entry has no wxlm-remote icon"
grep -qx 'MimeType=application/x-wxlm-settings;' "$desktop" ||
    fail "the desktop entry does not open settings files"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the entry"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed for $(basename "$deb")"
    exit 1
fi
echo "$(basename "$deb"): $(wc -l <"$work/files") files, Depends: $depends"
