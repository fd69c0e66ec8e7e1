#!/usr/bin/env bash
# package_build.sh -- `cmake --install` of the Windows build into a fresh
# folder, then cpack's ZIP and NSIS installer into PACKAGE_DIR, for the
# package tests beside this script.
# Usage: package_build.sh CMAKE CPACK BUILD_DIR PACKAGE_DIR
set -euo pipefail
cmake=$1 cpack=$2 build=$3 packages=$4
source_dir=$(cd "$(dirname "$0")/../../../.." && pwd)
version=${PEBBLON_VERSION:?set PEBBLON_VERSION to the release (ctest sets it)}
tmp=$(mktemp -d /tmp/pebblon-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The install folder: the two programs and the help beside them, nothing else.
"$cmake" --install "$build" --prefix "$tmp/install" >"$tmp/install.log" 2>&1 ||
  fail "cmake --install: $(tail -n 5 "$tmp/install.log")"
got=$(cd "$tmp/install" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$got" = "./clearscores.exe ./pebblon.exe ./pebblon.html " ] ||
  fail "the install folder holds '$got', not the two programs and the help"
cmp -s "$tmp/install/pebblon.html" "$source_dir/assets/pebblon.hlp" ||
  fail "the installed pebblon.html is not the game's help"
echo "ok: cmake --install puts pebblon.exe, clearscores.exe and pebblon.html in one folder"

# Both packages from scratch: a stale one from an earlier build must not pass.
rm -rf "$packages"
"$cpack" --config "$build/CPackConfig.cmake" -B "$packages" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 20 "$tmp/cpack.log")"
for ext in zip exe; do
  [ -s "$packages/pebblon-$version-win64.$ext" ] ||
    fail "cpack made no pebblon-$version-win64.$ext: $(ls "$packages")"
done
echo "ok: cpack made pebblon-$version-win64.zip and pebblon-$version-win64.exe"
