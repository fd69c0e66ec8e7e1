#!/usr/bin/env bash
# unwritable_test.sh -- an install prefix that cannot be written fails with
# cmake's own error and leaves no program behind: a game installed without
# its help and desktop files must not be there to be started.
#   under a file       the prefix lies below a regular file
#   share is a file    the data cannot go in, the programs could
#   read-only folder   (not as root: root writes anyway)
set -uo pipefail
BUILD=${PEBBLON_BUILD_DIR:?set PEBBLON_BUILD_DIR to the build folder}
tmp=$(mktemp -d /tmp/pebblon-unwritable.XXXXXX)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# expect_refused NAME PREFIX: the install fails, says so, and puts no program in PREFIX/bin.
expect_refused() {
  local name=$1 prefix=$2 rc=0
  cmake --install "$BUILD" --prefix "$prefix" >"$tmp/out" 2>"$tmp/err" || rc=$?
  [ "$rc" -ne 0 ] || fail "$name: the install reported success"
  grep -q 'CMake Error' "$tmp/err" || fail "$name: no error from cmake: $(cat "$tmp/err")"
  for program in pebblon clearscores; do
    [ ! -e "$prefix/bin/$program" ] || fail "$name: bin/$program was installed without its data"
  done
  echo "ok: $name: $(tr -s ' \n' ' ' <"$tmp/err" | sed 's/.*(file): //' | cut -c1-160)"
}

: >"$tmp/file"
expect_refused "under a file" "$tmp/file/prefix"

mkdir -p "$tmp/share_file"
: >"$tmp/share_file/share"
expect_refused "share is a file" "$tmp/share_file"

if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$tmp/readonly" && chmod 555 "$tmp/readonly"
  expect_refused "read-only folder" "$tmp/readonly"
else
  echo "ok: read-only folder: not tried as root (root may write into it); the two cases above refuse writes for root too"
fi
