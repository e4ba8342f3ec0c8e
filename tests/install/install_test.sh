#!/usr/bin/env bash
# The game as a user gets it. Installed into a scratch prefix: the program
# runs headless from there to the main menu without --data-dir (started
# through a link from another folder, as from ~/bin), reading the data
# installed beside it; the desktop entry, the AppStream metainfo and the
# icons are what desktops and software centres read. Then the Debian package
# is built, its contents and dependencies inspected, and lintian run on it.
#
#   install_test.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
app_id="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/tumblepaw_install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}
for tool in cpack dpkg-deb desktop-file-validate appstreamcli lintian python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# --- The install.
prefix="$work/root/usr"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"
desktop="share/applications/$app_id.desktop"
metainfo="share/metainfo/$app_id.metainfo.xml"
expected=(bin/tumblepaw games/tumblepaw "$desktop" "$metainfo" share/tumblepaw/beats share/tumblepaw/fonts
  share/tumblepaw/translations share/man/man6/tumblepaw.6.gz share/doc/tumblepaw/copyright
  share/doc/tumblepaw/fonts/README.md)
for path in "${expected[@]}"; do
  [[ -e "$prefix/$path" ]] || fail "the install has no $path"
done
# The generator's stamps are no data of the game.
stamps="$(cd "$prefix/share/tumblepaw" && find . -mindepth 1 -name '.*' | head -3)"
[[ -z "$stamps" ]] || fail "build stamps installed: $stamps"
# Every font the data carries comes with its package's licence.
for package in $(python3 -c 'import json,sys; print(" ".join(sorted({v["package"] for v in json.load(open(sys.argv[1])).values()})))' \
  "$(dirname "$0")/../../data-src/fonts/fonts.json"); do
  [[ -s "$prefix/share/doc/tumblepaw/fonts/$package.copyright" ]] || fail "no licence of $package"
done

# --- The desktop entry and the metainfo, as the validators and a desktop read them.
out="$(desktop-file-validate "$prefix/$desktop" 2>&1)" || fail "desktop-file-validate: $out"
[[ -z "$out" ]] || fail "desktop-file-validate: $out"
out="$(appstreamcli validate --no-net "$prefix/$metainfo" 2>&1)" || fail "appstreamcli validate: $out"
if grep -E '^(E|W):' <<<"$out"; then fail "appstreamcli validate: $out"; fi
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$prefix/$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
grep -q '<screenshot type="default">' "$prefix/$metainfo" || fail "the metainfo has no default screenshot"
icon="$(sed -n 's/^Icon=//p' "$prefix/$desktop")"
[[ -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "no scalable icon $icon"
for size in 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [[ -s "$png" ]] || fail "no ${size} px icon"
  # A PNG's width and height are the first fields of its header chunk.
  dims="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not-a-png")' "$png")"
  [[ "$dims" == "$size $size" ]] || fail "the ${size} px icon is $dims"
done

# --- The installed program, from another folder, through a link, without --data-dir.
# A track taken out of the installed copy must be reported missing: the run
# reads the data beside the program, not the build's.
rm -r "$prefix/share/tumblepaw/beats/hell/003"
mkdir -p "$work/home/bin" "$work/user"
ln -s "$prefix/games/tumblepaw" "$work/home/bin/tumblepaw"
# The splash ends at 5 s; the consent card's oldest age and its confirm,
# then Play on the main menu, which starts the tutorial.
printf '5.6 tap 918 1406\n6.0 tap 540 1575\n7.5 tap 540 1200\n' >"$work/taps.txt"
status=0
(cd "$work/home" && LC_ALL=en_US.UTF-8 bin/tumblepaw --headless --user-dir "$work/user" \
  --input "$work/taps.txt" --seconds 8 >"$work/out" 2>"$work/err") || status=$?
[[ $status -eq 0 ]] || fail "the installed program exited with $status: $(cat "$work/err")"
grep -qx "BeatmapParser: beats/hell/003/trk_ez.json is missing or unreadable" "$work/err" ||
  fail "the installed program did not read its installed data: $(cat "$work/err")"
grep -qx "BeatmapParser: loading beatmap from beats/vanilla/001/1.mp3" "$work/out" ||
  fail "the installed program loaded no tracks: $(head -20 "$work/out")"
grep -qx "MainMenu: starting tutorial" "$work/out" ||
  fail "the installed program did not reach the main menu: $(tail -20 "$work/out")"
[[ -s "$work/user/tumblepaw_data.save" ]] || fail "the installed program kept no save in --user-dir"

# --- The Debian package.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/package/tumblepaw_*.deb)
[[ ${#debs[@]} -eq 1 && -s "${debs[0]}" ]] || fail "cpack made no single tumblepaw_*.deb: ${debs[*]}"
deb="${debs[0]}"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for path in ./usr/bin/tumblepaw ./usr/games/tumblepaw "./usr/$desktop" "./usr/$metainfo" \
  ./usr/share/tumblepaw/beats/hell/003/trk_ez.json ./usr/share/icons/hicolor/512x512/apps/tumblepaw.png \
  ./usr/share/icons/hicolor/scalable/apps/tumblepaw.svg ./usr/share/doc/tumblepaw/copyright \
  ./usr/share/man/man6/tumblepaw.6.gz; do
  grep -qxF "$path" "$work/contents" || fail "the package has no $path"
done
if grep -E '^\./(usr/local|home|tmp|work)/' "$work/contents" | head -3 | grep .; then
  fail "the package holds files outside /usr"
fi
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libssl3 libicu \
  libfreetype6 fonts-dejavu-core fonts-droid-fallback libaubio5; do
  grep -q "\b$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done
# aubio (and the FFmpeg it brings) is opened when a song is charted, not loaded at every start.
if objdump -p "$prefix/games/tumblepaw" | grep -E 'NEEDED +libaubio'; then
  fail "the program links aubio, which every start would then load"
fi
[[ "$(dpkg-deb -f "$deb" Package)" == tumblepaw ]] || fail "the package is not named tumblepaw"
# lintian refuses to run as root without this note; its errors fail the test, its warnings do not.
out="$(lintian --allow-root --fail-on error "$deb" 2>&1)" || fail "lintian: $out"
echo "install test: $(basename "$deb"), $(wc -l <"$work/contents") entries; lintian: ${out:-clean}"
