#!/usr/bin/env bash
# Builds the Debian package into a scratch folder and checks it: the files a Debian system
# expects of it are there, it depends on Qt's translations and PulseAudio's client library, and
# lintian finds no error and no warning in it (the notes it also prints are for information).
# Usage: check_package.sh CPACK CPACK_CONFIG SCRATCH_DIR
set -euo pipefail
cpack=$1 config=$2 scratch=$3

rm -rf "$scratch"
mkdir -p "$scratch"
"$cpack" --config "$config" -B "$scratch" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  echo "FAIL: cpack did not build the package"
  exit 1
}
debs=("$scratch"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || {
  echo "FAIL: expected one package in $scratch, found: ${debs[*]}"
  exit 1
}
deb=${debs[0]}
echo "package: $deb"
dpkg-deb --info "$deb"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/tecloria \
            ./usr/share/doc/tecloria/copyright \
            ./usr/share/doc/tecloria/changelog.Debian.gz \
            ./usr/share/man/man1/tecloria.1.gz \
            ./usr/share/man/es/man1/tecloria.1.gz \
            ./usr/share/applications/org.example.tecloria.Tecloria.desktop \
            ./usr/share/metainfo/org.example.tecloria.Tecloria.metainfo.xml; do
  grep -qxF "$path" <<<"$contents" || fail "the package has no $path"
done

grep -qE '^\./usr/lib/([^/]+/)?tecloria/plugins/libtecloria_print\.so$' <<<"$contents" ||
  fail "the package has no print module usr/lib/tecloria/plugins/libtecloria_print.so"

depends=$(dpkg-deb --field "$deb" Depends)
grep -qE '(^|, )qt6-translations-l10n(,|$| )' <<<"$depends" ||
  fail "the package does not depend on qt6-translations-l10n: $depends"
grep -qE '(^|, )libpulse0(,|$| )' <<<"$depends" ||
  fail "the package does not depend on the sound server's client library: $depends"
grep -qE '(^|, )libqt6widgets6( |,|$)' <<<"$depends" ||
  fail "the package does not depend on the Qt libraries it links: $depends"

# Errors and warnings fail the check, each explained (--info); the overrides shipped in the
# package apply. (--show-overrides would list them, but makes lintian fail on them too.)
lintian --fail-on error,warning --info --display-info "$deb" || fail "lintian rejects the package"

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in $deb"
  exit 1
fi
echo "$deb is complete and lintian accepts it"
