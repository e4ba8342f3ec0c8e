#!/usr/bin/env bash
# Soak run: half an hour of simulated play on the headless backend under the
# address and undefined-behaviour sanitizers, then the save file read back.
#
# Three players share the time, each in a program of its own over its own
# user folder, each program running many levels in a row by scripted taps:
#   winner   autoplay; every end screen's Restart pressed, so the track is won
#            again and again;
#   loser    no presses on the lanes; every lose screen's Restart pressed;
#   leaver   autoplay; every 20 s the pause button and the pause menu's
#            Restart, and at the end of the run its Menu, back to the menu.
# Each program is cut into runs of RUN_SECONDS of game time (the next run
# starts the program again over the same folder, so a restart is soaked too),
# over the worlds and difficulties in turn, until TOTAL_SECONDS of game time
# have been played. A run fails on a non-zero exit, on any sanitizer report
# on its standard error, or when its save file does not read back as a JSON
# object with --dump-save.
#
# Usage: tools/soak/soak.sh [BUILD_DIR]     (default build/asan; build it with
#   cmake --preset asan && cmake --build --preset asan --target tumblepaw)
# Environment: TOTAL_SECONDS (1800), RUN_SECONDS (200), KEEP=1 keeps the scratch.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/asan}"
binary="$build/program/tumblepaw"
total="${TOTAL_SECONDS:-1800}"
per_run="${RUN_SECONDS:-200}"
[ -x "$binary" ] || { echo "soak: no binary at $binary" >&2; exit 2; }

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

scratch="$(mktemp -d /tmp/tumblepaw_soak.XXXXXX)"
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$scratch"' EXIT

# The places of the controls on the 1080 x 1920 viewport.
consent() { printf '5.6 tap 918 1406\n6.0 tap 540 1575\n'; }
script_for() {
    local player="$1" t
    case "$player" in
    winner | loser)
        # The end screens' Restart, pressed every 2 s (between levels nothing is there).
        for ((t = 8; t < per_run; t += 2)); do echo "$t tap 330 1530"; done ;;
    leaver)
        # Paused and restarted every 20 s, and at the end of the run paused
        # and left for the main menu.
        for ((t = 20; t < per_run - 10; t += 20)); do
            echo "$t tap 540 108"      # pause
            echo "$t.5 tap 552 1320"   # the pause menu's Restart
        done
        echo "$((per_run - 5)) tap 540 108"
        echo "$((per_run - 5)).5 tap 552 1168" ;; # the pause menu's Menu
    esac
}

levels=(vanilla:0:0 hell:4:2 vanilla:3:1 hell:0:1 vanilla:7:2 hell:7:0 vanilla:5:2 hell:2:1)
failures=0
runs=0
played=0
wins=0
wall_start=$(date +%s)
report() { echo "soak: $*" >&2; }

for player in winner loser leaver; do
    mkdir -p "$scratch/$player/user"
    # The first launch of each folder answers the consent question.
    consent >"$scratch/$player/consent.txt"
    "$binary" --headless --user-dir "$scratch/$player/user" --input "$scratch/$player/consent.txt" \
        --seconds 7.7 >/dev/null 2>"$scratch/$player/consent.err" ||
        { report "$player: first launch failed"; cat "$scratch/$player/consent.err" >&2; failures=$((failures + 1)); }
done

i=0
while [ "$played" -lt "$total" ]; do
    for player in winner loser leaver; do
        [ "$played" -lt "$total" ] || break
        level="${levels[$((runs % ${#levels[@]}))]}"
        dir="$scratch/$player"
        script_for "$player" >"$dir/input.txt"
        extra=(--autoplay)
        [ "$player" = loser ] && extra=()
        runs=$((runs + 1))
        "$binary" --headless --user-dir "$dir/user" --play "$level" "${extra[@]}" --input "$dir/input.txt" \
            --seconds "$per_run" >"$dir/out.$runs" 2>"$dir/err.$runs"
        code=$?
        played=$((played + per_run))
        w=$(grep -c "level ended with win" "$dir/out.$runs")
        wins=$((wins + w))
        if [ "$code" -ne 0 ] || grep -q "Sanitizer\|runtime error:" "$dir/err.$runs"; then
            report "$player run $runs ($level): exit $code"
            head -40 "$dir/err.$runs" >&2
            failures=$((failures + 1))
        fi
        echo "run $runs $player $level: exit $code, $w won"
    done
    i=$((i + 1))
done

for player in winner loser leaver; do
    dir="$scratch/$player"
    if ! "$binary" --headless --user-dir "$dir/user" --dump-save >"$dir/save.json" 2>"$dir/save.err" ||
        ! python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert isinstance(d, dict) and "vcs_timestamp" in d' \
            "$dir/save.json"; then
        report "$player: the save file does not read back"
        cat "$dir/save.err" >&2
        failures=$((failures + 1))
    else
        records=$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(sum(1 for k,v in d.items() if ("_accuracy_" in k or "_rating_" in k) and v))' "$dir/save.json")
        echo "save of $player reads back: $records records set"
        # Every level of the loser is lost, and a lost level keeps no record.
        if [ "$player" = loser ] && [ "$records" -ne 0 ]; then
            report "loser: $records records kept from lost levels"
            failures=$((failures + 1))
        fi
    fi
done

echo "soak: $played s of game time in $runs runs, $(($(date +%s) - wall_start)) s of wall time;" \
    "$wins levels won, $failures failures"
[ "$failures" -eq 0 ]
