#!/usr/bin/env bash
# uninstall_test.sh -- `cmake --build <build> --target uninstall` after
# `cmake --install` leaves the prefix as it was: the installed files and the
# folders the install created are gone; folders that were there before, even
# empty ones, stay, and so does a file put into an installed folder since.
# A staged install (DESTDIR) is refused, with nothing removed, and so is a
# manifest that an install which then failed did not replace; an install the
# user may not remove stays complete, ready for `sudo`. A relative prefix
# counts from where the install ran.
set -euo pipefail
BUILD=${PEBBLON_BUILD_DIR:?set PEBBLON_BUILD_DIR to the build folder}
SOURCE=${PEBBLON_SOURCE_DIR:?set PEBBLON_SOURCE_DIR to the source folder}
tmp=$(mktemp -d /tmp/pebblon-uninstall.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every file and folder below $1, with its type, one a line.
tree() { (cd "$1" && find . -printf '%y %p\n' | LC_ALL=C sort); }
uninstall() { cmake --build "$BUILD" --target uninstall >"$tmp/uninstall.log" 2>&1; }

# --- install, uninstall: the prefix as before --------------------------------
# A blank in the name, as in a home folder's "My Games".
prefix="$tmp/my prefix"
mkdir -p "$prefix/bin" "$prefix/share/applications" "$prefix/share/man" "$prefix/share/icons/hicolor"
echo other >"$prefix/bin/other-tool"
echo other >"$prefix/share/applications/other.desktop"
tree "$prefix" >"$tmp/before"

# Twice: the second install finds its folders in place, and the uninstall
# must still know that the first one made them.
for round in 1 2; do
  cmake --install "$BUILD" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    fail "cmake --install ($round): $(tail -n 5 "$tmp/install.log")"
done
for f in bin/pebblon share/pebblon/pebblon.hlp share/man/man6/pebblon.6.gz \
    share/icons/hicolor/48x48/apps/pebblon.png share/doc/pebblon/copyright; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# The player's own file in a folder the install made.
echo "my notes" >"$prefix/share/pebblon/notes.txt"

# Someone without the rights to remove the files (root tries as nobody, with
# the uninstall target's own command): it says so, and nothing changes.
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
chmod 755 "$tmp"
if [ "$(id -u)" -eq 0 ] && "${as_nobody[@]}" test -r "$BUILD/install_manifest.txt"; then
  tree "$prefix" >"$tmp/installed"
  ! "${as_nobody[@]}" cmake -DPEBBLON_BUILD_DIR="$BUILD" -P "$SOURCE/cmake/PebblonUninstall.cmake" \
    >"$tmp/uninstall.log" 2>&1 || fail "nobody's uninstall succeeded: $(cat "$tmp/uninstall.log")"
  grep -q 'Could not remove' "$tmp/uninstall.log" || fail "nobody's uninstall: $(cat "$tmp/uninstall.log")"
  tree "$prefix" | diff -u "$tmp/installed" - >"$tmp/diff" || fail "nobody's uninstall changed the prefix: $(cat "$tmp/diff")"
  echo "ok: without the rights to remove the files, the uninstall fails and changes nothing"
else
  echo "ok: uninstall without rights: not tried (not root, or nobody cannot read $BUILD)"
fi

uninstall || fail "uninstall failed: $(cat "$tmp/uninstall.log")"
{ cat "$tmp/before"; printf '%s\n' 'd ./share/pebblon' 'f ./share/pebblon/notes.txt'; } |
  LC_ALL=C sort >"$tmp/expected"
tree "$prefix" >"$tmp/after"
diff -u "$tmp/expected" "$tmp/after" >"$tmp/diff" ||
  fail "the prefix after uninstall differs from before (- expected, + found): $(cat "$tmp/diff")"
[ "$(cat "$prefix/share/pebblon/notes.txt")" = "my notes" ] || fail "the player's file was changed"
echo "ok: uninstall removed $(grep -c '^-- Removing: ' "$tmp/uninstall.log") files and" \
  "$(grep -c '^-- Removing folder: ' "$tmp/uninstall.log") folders; the prefix is as before," \
  "with share/pebblon kept for the player's file"

# Once more: nothing left to remove, and it says so.
! uninstall || fail "a second uninstall succeeded: $(cat "$tmp/uninstall.log")"
grep -q 'Nothing to uninstall' "$tmp/uninstall.log" || fail "second uninstall: $(cat "$tmp/uninstall.log")"
echo "ok: a second uninstall says there is nothing to uninstall"

# --- a prefix given relative to the folder the install ran in -----------------
(cd "$tmp" && cmake --install "$BUILD" --prefix relative/prefix >"$tmp/install.log" 2>&1) ||
  fail "install to a relative prefix: $(tail -n 5 "$tmp/install.log")"
[ -f "$tmp/relative/prefix/bin/pebblon" ] || fail "the relative prefix got no program"
uninstall || fail "uninstall from a relative prefix: $(cat "$tmp/uninstall.log")"
[ ! -e "$tmp/relative" ] || fail "left behind: $(find "$tmp/relative" | head -n 5)"
echo "ok: an install to a relative prefix is uninstalled, its folders too"

# --- the manifest of an earlier install, after one that failed ----------------
# The failed install (its prefix lies below a file) wrote no manifest: the
# one left names the earlier install's files, which must stay.
cmake --install "$BUILD" --prefix "$tmp/earlier" >"$tmp/install.log" 2>&1 ||
  fail "install to $tmp/earlier: $(tail -n 5 "$tmp/install.log")"
tree "$tmp/earlier" >"$tmp/earlier.tree"
: >"$tmp/a-file"
! cmake --install "$BUILD" --prefix "$tmp/a-file/prefix" >"$tmp/install.log" 2>&1 ||
  fail "an install below a file succeeded"
! uninstall || fail "the uninstall after a failed install succeeded: $(cat "$tmp/uninstall.log")"
# (cmake wraps its messages: read them as one line)
tr -s ' \n' ' ' <"$tmp/uninstall.log" | grep -q "not that install's own" || fail "after a failed install: $(cat "$tmp/uninstall.log")"
tree "$tmp/earlier" | diff -u "$tmp/earlier.tree" - >"$tmp/diff" ||
  fail "the refused uninstall removed the earlier install's files: $(cat "$tmp/diff")"
echo "ok: after a failed install, the manifest of the one before is refused, its files kept"

# --- a staged install is refused -----------------------------------------------
stage=$tmp/stage
DESTDIR=$stage cmake --install "$BUILD" --prefix /usr/local >"$tmp/install.log" 2>&1 ||
  fail "staged install: $(tail -n 5 "$tmp/install.log")"
[ -f "$stage/usr/local/bin/pebblon" ] || fail "the staged install put no program in $stage/usr/local/bin"
tree "$stage" >"$tmp/staged"
! uninstall || fail "the uninstall of a staged install succeeded: $(cat "$tmp/uninstall.log")"
grep -q 'DESTDIR' "$tmp/uninstall.log" || fail "the refusal does not name DESTDIR: $(cat "$tmp/uninstall.log")"
tree "$stage" | diff -u "$tmp/staged" - >"$tmp/diff" || fail "a refused uninstall removed files: $(cat "$tmp/diff")"
echo "ok: a staged install (DESTDIR) is refused and left whole"
