#!/usr/bin/env bash
# reproducible-deb.sh -- builds the Debian package of the current commit twice,
# from two fresh clones in two folders whose files carry different times,
# and checks that the two .deb files are the same, byte for byte.
# Usage: tools/reproducible-deb.sh [work folder]   (default: a new one in /tmp)
#   KEEP=1     keep the work folder (the two clones, builds and packages)
#   CCACHE=1   compile through ccache (quicker, but a cache hit can hide a
#              compiler output that differs from one build to the next)
# Takes two Release builds of the game and clearscores: minutes, not seconds.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d /tmp/pebblon-reproducible.XXXXXX)}
mkdir -p "$work"
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
commit=$(git -C "$source_dir" rev-parse HEAD)
if ! git -C "$source_dir" diff --quiet HEAD; then
  echo "reproducible-deb: uncommitted changes are not built; building $commit" >&2
fi
launcher=()
[ "${CCACHE:-0}" = 1 ] && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# build NAME MTIME BUILD: clone the commit into $work/NAME/src with every
# file dated MTIME, build it in BUILD, package it into $work/NAME/deb.
build() {
  local name=$1 mtime=$2 dir=$work/$1 bdir=$3
  git clone -q --shared --no-checkout "$source_dir" "$dir/src"
  git -C "$dir/src" checkout -q --detach "$commit"
  find "$dir/src" -path "$dir/src/.git" -prune -o -exec touch -h -d "$mtime" {} +
  cmake -S "$dir/src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >"$dir/configure.log"
  cmake --build "$bdir" --target pebblon clearscores >"$dir/build.log"
  cpack --config "$bdir/CPackConfig.cmake" -G DEB -B "$dir/deb" >"$dir/cpack.log" 2>&1
  ls "$dir"/deb/*.deb
}

echo "building $commit twice in $work ..." >&2
# One build folder beside the source, one inside it (as build/release is).
first=$(build a "2001-02-03 04:05:06" "$work/a/build")
second=$(build second-folder "2022-11-12 13:14:15" "$work/second-folder/src/build/release")
sha256sum "$first" "$second"
if cmp -s "$first" "$second"; then
  echo "reproducible: the two packages are identical"
  exit 0
fi
echo "NOT reproducible: the packages differ" >&2
# Where: the archive members, then the files inside.
for deb in "$first" "$second"; do
  mkdir -p "$deb.x" && dpkg-deb -R "$deb" "$deb.x"
done
diff -r "$first.x" "$second.x" >&2 || true
dpkg-deb -c "$first" >"$work/a.list"; dpkg-deb -c "$second" >"$work/b.list"
diff "$work/a.list" "$work/b.list" >&2 || true
exit 1
