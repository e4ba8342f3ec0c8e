#!/usr/bin/env bash
# Takes a picture of every screen of the game, in both worlds and all five
# languages, by scripted taps on the headless backend (drawn off-screen), so
# that two builds can be compared picture for picture with compare.py.
#
# Usage: tools/screens/capture.sh BINARY OUT_DIR [LOCALES...]
#   BINARY   a built game, e.g. build/release/program/tumblepaw
#   OUT_DIR  receives <locale>/<screen>.png
#   LOCALES  en_US ja_JP ru_RU zh_CN vi_VN by default
# The taps are the places of the controls on the 1080 x 1920 viewport.
# With SCREENS_REFERENCE_DIR set, each picture is also drawn the renderer's
# plain way from the same frame into SCREENS_REFERENCE_DIR/<locale>/<screen>.png
# (no atlas, no batching, all blended), for compare.py to hold the two against.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
binary="$(realpath "$1")"
out="$(mkdir -p "$2" && realpath "$2")"
shift 2
locales=("$@")
((${#locales[@]})) || locales=(en_US ja_JP ru_RU zh_CN vi_VN)
scratch="$(mktemp -d /tmp/tumblepaw_screens.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

# A player past the consent card and the tutorial, in this language.
returning_player() {
    "$here/make_save.py" "$1" "{\"age_consent_asked\":true,\"data_consent\":true,\"user_age\":100,\
\"passed_tutorial\":true,\"locale\":\"$2\"}"
}

# run NAME LOCALE FIRST_LAUNCH(0/1) SECONDS INPUT_TEXT [game options...] -- SHOT@T...
run() {
    local name="$1" locale="$2" first="$3" seconds="$4" input="$5"
    shift 5
    local dir="$scratch/$locale-$name" args=() shots=()
    while (($#)) && [[ "$1" != -- ]]; do args+=("$1"); shift; done
    shift
    for shot in "$@"; do shots+=(--screenshot "$out/$locale/${shot%@*}.png@${shot#*@}"); done
    [[ -z "${SCREENS_REFERENCE_DIR:-}" ]] || shots+=(--reference-screenshots "$SCREENS_REFERENCE_DIR/$locale")
    mkdir -p "$dir" "$out/$locale"
    ((first)) || returning_player "$dir/user" "$locale"
    printf '%b' "$input" >"$dir/input.txt"
    LANG="$locale.UTF-8" LC_ALL= "$binary" --headless --user-dir "$dir/user" --input "$dir/input.txt" \
        --seconds "$seconds" "${args[@]}" "${shots[@]}" >"$dir/log.txt" 2>&1 ||
        { echo "capture: $locale $name failed" >&2; cat "$dir/log.txt" >&2; return 1; }
}

capture_locale() {
    local l="$1"
    run consent "$l" 1 7 '5.6 tap 918 1406\n' -- consent@5.5 consent_age@5.9
    run menus "$l" 0 27 '6.0 tap 540 1406\n7.5 tap 540 1626\n9.0 tap 540 1200\n10.5 tap 540 554\n12.0 tap 540 471\n13.5 tap 540 1586\n15.0 tap 540 1688\n16.5 tap 540 1114\n18.0 tap 540 471\n19.5 tap 540 1026\n20.0 tap 540 1349\n25.1 tap 540 108\n' \
        -- menu@5.9 settings@7.4 worlds@10.4 list_vanilla@11.9 details_vanilla@13.4 list_hell@17.9 \
        details_hell@19.4 intro_hell@21.5 play_hell@25.0 pause_hell@26.5
    run vanilla "$l" 0 27 '12.1 tap 540 108\n' --play vanilla:0:2 -- intro_vanilla@6.5 play_vanilla@12.0 \
        pause_vanilla@13.5 lose_vanilla@26.5
    run win "$l" 0 46 '' --play test:0:0 --autoplay -- win@45.5
    run tutorial "$l" 0 9 '' --tutorial -- tutorial@8.5
}

pids=()
for l in "${locales[@]}"; do capture_locale "$l" & pids+=($!); done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
