#!/usr/bin/env bash
# Installs the built project into a scratch folder (DESTDIR) and checks that a desktop finds the
# program there: the executable, a valid desktop entry, the icons in the hicolor theme and valid
# AppStream metainfo that points at them.
# Usage: check_install_tree.sh CMAKE BUILD_DIR SCRATCH_DIR PREFIX APP_ID
set -euo pipefail
cmake=$1 build=$2 scratch=$3 prefix=$4 id=$5

rm -rf "$scratch"
DESTDIR="$scratch" "$cmake" --install "$build" >/dev/null
root="$scratch$prefix"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -x "$root/bin/tecloria" ] || fail "no executable bin/tecloria"
# The print module, where the program looks for it (lib/tecloria/plugins or lib/<arch>/...).
modules=("$root"/lib*/tecloria/plugins/libtecloria_print.so "$root"/lib/*/tecloria/plugins/libtecloria_print.so)
found=0
for module in "${modules[@]}"; do [ -f "$module" ] && found=1; done
[ "$found" -eq 1 ] || fail "no print module lib/tecloria/plugins/libtecloria_print.so"
# No library search path of their own: the loader must not look in the program's folders, nor in
# the current one, before the system's.
for binary in "$root/bin/tecloria" "${modules[@]}"; do
  [ -f "$binary" ] || continue
  if readelf -d "$binary" | grep -qE '\((RPATH|RUNPATH)\)'; then
    fail "$(basename "$binary") carries a library search path: $(readelf -d "$binary" | grep -E 'R(UN)?PATH')"
  fi
done

desktop="$root/share/applications/$id.desktop"
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop entry does not validate"
  grep -qx "Exec=tecloria" "$desktop" || fail "desktop entry does not start tecloria"
  grep -qx "Icon=$id" "$desktop" || fail "desktop entry does not name the icon $id"
else
  fail "no desktop entry share/applications/$id.desktop"
fi

for size in 32 64; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  if [ -f "$png" ]; then
    [[ $(file -b "$png") == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] ||
      fail "${size}x${size} icon is not a $size x $size PNG with alpha: $(file -b "$png")"
  else
    fail "no icon share/icons/hicolor/${size}x${size}/apps/$id.png"
  fi
done
svg="$root/share/icons/hicolor/scalable/apps/$id.svg"
if [ -f "$svg" ]; then
  grep -q '<svg' "$svg" || fail "scalable icon is not an SVG"
else
  fail "no icon share/icons/hicolor/scalable/apps/$id.svg"
fi

metainfo="$root/share/metainfo/$id.metainfo.xml"
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net --explain "$metainfo" || fail "metainfo does not validate"
else
  fail "no metainfo share/metainfo/$id.metainfo.xml"
fi
# The whole tree: the metainfo's launchable must be there, with its icon.
appstreamcli validate-tree --no-net --explain "$root" || fail "installed tree does not validate"

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in the installed tree"
  exit 1
fi
echo "installed tree under $root is complete and valid"
