#!/usr/bin/env bash
# version_test.sh -- the release number is set once, in project(VERSION) of
# the top CMakeLists.txt; the files that cannot take it from there (the
# help's title, and the newest entries of the changelog and of the AppStream
# releases, which are history) must name the same release.
set -euo pipefail
BUILD=${PEBBLON_BUILD_DIR:?set PEBBLON_BUILD_DIR to the build folder}
SOURCE=${PEBBLON_SOURCE_DIR:?set PEBBLON_SOURCE_DIR to the source folder}
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$version" ] || fail "no CMAKE_PROJECT_VERSION in $BUILD/CMakeCache.txt"

help=$(grep -o 'Pebblon [^ <]* Help</h1>' "$SOURCE/assets/pebblon.hlp" | head -n1)
[ "$help" = "Pebblon $version Help</h1>" ] || fail "assets/pebblon.hlp's title: '$help', release $version"
changelog=$(head -n1 "$SOURCE/dist/changelog")
[[ $changelog == "pebblon ($version) "* ]] || fail "dist/changelog's newest entry: '$changelog', release $version"
release=$(grep -o '<release version="[^"]*"' "$SOURCE/dist/com.quillfen.pebblon.metainfo.xml" | head -n1)
[ "$release" = "<release version=\"$version\"" ] ||
  fail "the metainfo's newest release: '$release', release $version"
for page in pebblon.6 clearscores.6; do
  grep -q "^\.TH .* \"Pebblon $version\" " "$BUILD/dist/$page" || fail "$page: $(grep '^\.TH' "$BUILD/dist/$page")"
done
echo "ok: release $version in the help, changelog, AppStream data and manual pages"
