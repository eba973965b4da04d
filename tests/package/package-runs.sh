#!/usr/bin/env bash
# End to end: CPack builds the Debian package from this build's installed tree; the package is
# unpacked into a temporary root with dpkg-deb, and the programs run from there. The engine
# answers an unknown operation with an error envelope, the validator and the application name
# their versions (the application without a display), and lintian finds no error.
#
#   package-runs.sh CPackConfig.cmake VERSION
set -euo pipefail
config="$1"
version="$2"

work="$(mktemp -d "${TMPDIR:-/tmp}/pelorin-package.XXXXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*" >&2
    exit 1
}

if ! cpack --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "CPack could not build the package."
fi
deb="$work/out/pelorin_${version}_amd64.deb"
[[ -f "$deb" ]] || fail "CPack wrote no pelorin_${version}_amd64.deb: $(ls "$work/out")"

# The dependencies dpkg-shlibdeps found for the libraries the programs link, and the data
# packages named beside them.
depends="$(dpkg-deb --field "$deb" Depends)"
for package in libqt6widgets6 libpoppler-qt6 libtesseract5 libsecret-1-0 tesseract-ocr-eng; do
    [[ "$depends" == *"$package"* ]] || fail "Depends lacks $package: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
for file in bin/pelorin lib/pelorin/resources/pdf-engine/pdf-engine \
    lib/pelorin/resources/pdf-validator/pdf-validator \
    share/applications/io.pelorin.Pelorin.desktop \
    share/metainfo/io.pelorin.Pelorin.metainfo.xml \
    share/icons/hicolor/scalable/apps/io.pelorin.Pelorin.svg \
    share/icons/hicolor/16x16/apps/io.pelorin.Pelorin.png \
    share/icons/hicolor/512x512/apps/io.pelorin.Pelorin.png \
    share/doc/pelorin/copyright share/doc/pelorin/changelog.gz; do
    [[ -s "$usr/$file" ]] || fail "The package lacks /usr/$file."
done

mkdir "$work/job"
reply="$(cd "$work/job" &&
    echo '{"operation": "no-such-operation"}' | "$usr/lib/pelorin/resources/pdf-engine/pdf-engine")"
python3 -c 'import json, sys
reply = json.loads(sys.argv[1])
sys.exit(0 if reply.get("ok") is False and reply.get("error") else 1)' "$reply" ||
    fail "The unpacked engine answered: $reply"

validator="$("$usr/lib/pelorin/resources/pdf-validator/pdf-validator" --version)"
[[ "$validator" == "Pelorin PDF Validator "* ]] ||
    fail "The unpacked validator named itself: $validator"

application="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/pelorin" --version)"
[[ "$application" == "Pelorin "* ]] || fail "The unpacked application answered: $application"

if ! lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    fail "lintian found errors in the package."
fi
cat "$work/lintian.log"
echo "The package $(basename "$deb") unpacks and runs: $validator; $application."
