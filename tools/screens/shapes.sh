#!/usr/bin/env bash
# Pictures of the consent card, the main menu, a level with its HUD, its
# pause menu and the win screen on a screen of the given shape, taken
# headless with scripted taps, for looking at a layout on a phone or a tablet.
#
# Usage: tools/screens/shapes.sh BINARY OUT_DIR WxH [SAFE_AREA]
#   BINARY     a built game, e.g. build/release/program/tumblepaw
#   OUT_DIR    receives consent.png, menu.png, play.png, pause.png, win.png
#   WxH        the screen's shape: 864x1920 is a 20:9 phone, 1440x1920 a 3:4 tablet
#   SAFE_AREA  L,T,R,B display insets in viewport units (none by default)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
binary="$(realpath "$1")"
out="$(mkdir -p "$2" && realpath "$2")"
shape="$3"
safe=()
safe_top=0
if [[ $# -ge 4 ]]; then
    safe=(--safe-area "$4")
    IFS=, read -r _ safe_top _ _ <<<"$4"
fi
width="${shape%x*}"
height="${shape#*x}"
# The viewport is 1920 tall; the pause button sits in the middle of the top bar.
viewport_width=$((1920 * width / height))
scratch="$(mktemp -d /tmp/tumblepaw_shapes.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

run() {
    local name="$1" first="$2" seconds="$3" input="$4"
    shift 4
    local dir="$scratch/$name"
    mkdir -p "$dir/user"
    ((first)) || "$here/make_save.py" "$dir/user" \
        '{"age_consent_asked":true,"data_consent":true,"user_age":100,"passed_tutorial":true}'
    printf '%b' "$input" >"$dir/input.txt"
    "$binary" --headless --window "$shape" "${safe[@]}" --user-dir "$dir/user" --input "$dir/input.txt" \
        --seconds "$seconds" "$@" >"$dir/log.txt" 2>&1 ||
        { echo "shapes: $name failed" >&2; cat "$dir/log.txt" >&2; return 1; }
}

run consent 1 6 '' --screenshot "$out/consent.png@5.5"
run menu 0 6 '' --screenshot "$out/menu.png@5.9"
run level 0 14 "12.1 tap $((viewport_width / 2)) $((96 + ${safe_top%.*}))\n" --play vanilla:0:2 --autoplay \
    --screenshot "$out/play.png@12.0" --screenshot "$out/pause.png@13.5"
run win 0 46 '' --play test:0:0 --autoplay --screenshot "$out/win.png@45.5"
