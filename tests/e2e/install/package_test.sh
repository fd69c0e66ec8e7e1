#!/usr/bin/env bash
# package_test.sh -- `cpack -G DEB` makes pebblon_<version>_<arch>.deb that
# lintian passes without errors or warnings and without hardening notes:
# programs in /usr/games, the menu entry naming them there, library
# dependencies computed from the binaries and the fonts listed. A second
# cpack run gives the same bytes (no time of the run in the package).
set -euo pipefail
BUILD=${PEBBLON_BUILD_DIR:?set PEBBLON_BUILD_DIR to the build folder}
tmp=$(mktemp -d /tmp/pebblon-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 5 "$tmp/cpack.log")"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
deb=$tmp/pebblon_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section $(field Section)"
depends=$(field Depends)
# SDL2 is loaded at run time, so listed by hand: a package without it would start silent.
for dep in fonts-liberation2 fonts-ocr-a fonts-comic-neue fonts-dejavu-core libqt6widgets6 libc6 libsdl2-2.0-0; do
  grep -q "\(^\|, \)$dep\( \|,\|$\)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

dpkg-deb -c "$deb" | awk '{ print $1, $6 }' >"$tmp/contents"
grep -qx -- '-rwxr-xr-x ./usr/games/pebblon' "$tmp/contents" || fail "no /usr/games/pebblon: $(cat "$tmp/contents")"
! grep -q ' ./usr/bin/' "$tmp/contents" || fail "programs left in /usr/bin"
grep -qx -- '-rw-r--r-- ./usr/share/pebblon/pebblon.hlp' "$tmp/contents" || fail "no help in /usr/share/pebblon"
dpkg-deb -x "$deb" "$tmp/root"
grep -qx 'Exec=/usr/games/pebblon' "$tmp/root/usr/share/applications/com.quillfen.pebblon.desktop" ||
  fail "the menu entry does not start /usr/games/pebblon"
out=$(desktop-file-validate "$tmp/root/usr/share/applications/com.quillfen.pebblon.desktop" 2>&1) &&
  [ -z "$out" ] || fail "packaged desktop entry: $out"
file "$tmp/root/usr/games/pebblon" | grep -q ', stripped' || fail "the program is not stripped"

# Errors and warnings fail, and so do the notes on missing hardening flags
# and on a compiler note left in the programs; other informational tags do not.
lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'root privileges' "$tmp/lintian.log")"
! grep ' hardening-' "$tmp/lintian.log" || fail "lintian: the programs lack hardening flags"
! grep ' binary-has-unneeded-section' "$tmp/lintian.log" || fail "lintian: the programs keep sections Debian strips"
echo "ok: $(basename "$deb"): Depends: $depends"
echo "ok: lintian: no errors, warnings, hardening notes or unneeded sections"

# cpack again, staging elsewhere, a second later at least.
sleep 1
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$tmp/again" >"$tmp/cpack.log" 2>&1 ||
  fail "second cpack: $(tail -n 5 "$tmp/cpack.log")"
again=$tmp/again/$(basename "$deb")
cmp -s "$deb" "$again" || fail "two cpack runs differ: $(cmp "$deb" "$again")"
echo "ok: a second cpack run gives the same package: $(sha256sum "$deb" | cut -c1-16)..."
