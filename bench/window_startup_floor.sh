#!/usr/bin/env bash
# The floor of the start-up in a real window, side by side with the game: runs
# of a bare program (bench_bare_window: the game's window and OpenGL context,
# one shader program, one small texture, one quad drawn and swapped, nothing
# else) and of the game alternate within one session, each on a fresh Xvfb
# screen (1080x1920, Mesa's software OpenGL), so that the machine's load falls
# alike on both. Prints the machine's load; the bare program's median first
# frame on screen; the game's median first frame on screen and median time
# beyond the splash's fixed 5 s (from its --startup-times line); the splash's
# own frame logic, two frame periods at the game's frame cap (from its
# "video: ..." line); and the floor of "beyond the splash", the bare first
# frame plus those two periods, with the game's figure as a ratio to it and as
# milliseconds over it. Every time is counted from the start of main().
#
# Usage: bench/window_startup_floor.sh [BUILD_DIR]   (default build/release; RUNS runs of each, default 7)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${RUNS:-7}"
binary="$build/program/tumblepaw"
bare="$build/bench/bench_bare_window"
[ -x "$binary" ] || { echo "window_startup_floor: no binary at $binary (build the tumblepaw target)" >&2; exit 2; }
[ -x "$bare" ] || { echo "window_startup_floor: no bare program at $bare (build bench_bare_window)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "window_startup_floor: needs xvfb-run (package xvfb)" >&2; exit 2; }
command -v setsid >/dev/null || { echo "window_startup_floor: needs setsid (package util-linux)" >&2; exit 2; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "window_startup_floor: RUNS must be a positive count" >&2; exit 2; }

scratch="$(mktemp -d)"
# Each child (an xvfb-run with its X server and the program) runs in a
# session of its own, so that its whole tree can be ended on any way out.
child=""
running() { [ -r "/proc/$1/stat" ] && [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1)" != Z ]; }
stop_child() {
    [ -n "$child" ] || return 0
    # The program and the X server first: xvfb-run then ends as after any
    # run, removing its authority file; whatever of the session is left, after.
    pkill -TERM -P "$child" 2>/dev/null || true
    for _ in $(seq 50); do
        running "$child" || break
        sleep 0.1
    done
    kill -KILL -- "-$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
    child=""
}
trap 'stop_child; rm -rf "$scratch"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# run_alone OUTPUT COMMAND...: COMMAND's standard output and error into OUTPUT.
# A failed run is left for the parsing to find (its line is missing).
run_alone() {
    local output="$1"
    shift
    setsid "$@" >"$output" 2>&1 &
    child=$!
    wait "$child" || true
    child=""
}

source "$root/bench/lib/returning_player.sh"
returning_player "$binary" "$scratch/user"

xvfb=(xvfb-run -a -s "-screen 0 1080x1920x24")
number() { sed -n "s/.*$1 \([0-9.]*\) ms.*/\1/p" | awk "NR == 1"; }
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
: >"$scratch/bare_ms"
: >"$scratch/game_first_ms"
: >"$scratch/game_beyond_ms"
: >"$scratch/game_fps"
failed=0
for i in $(seq "$runs"); do
    run_alone "$scratch/bare_$i.txt" "${xvfb[@]}" "$bare"
    line=$(grep -m1 '^bare window: ' "$scratch/bare_$i.txt" || true)
    ms=$(echo "$line" | number 'first frame on screen at')
    if [ -n "$ms" ]; then
        echo "$ms $line" >>"$scratch/bare_ms"
    else
        failed=$((failed + 1))
        echo "window_startup_floor: bare run $i gave no figures: $(tail -1 "$scratch/bare_$i.txt")" >&2
    fi

    run_alone "$scratch/game_$i.txt" "${xvfb[@]}" "$binary" --user-dir "$scratch/user" --seconds 5.5 --startup-times
    line=$(grep -m1 '^tumblepaw: start-up: ' "$scratch/game_$i.txt" || true)
    first=$(echo "$line" | number 'first frame on screen at')
    beyond=$(echo "$line" | sed -n 's/.*; \([0-9.]*\) ms beyond the splash.*/\1/p')
    fps=$(sed -n 's/^video: .*frames capped at \([0-9]*\) per second.*/\1/p' "$scratch/game_$i.txt" | awk "NR == 1")
    if [ -n "$first" ] && [ -n "$beyond" ] && [ -n "$fps" ]; then
        echo "$first" >>"$scratch/game_first_ms"
        echo "$beyond ${line#tumblepaw: start-up: }" >>"$scratch/game_beyond_ms"
        echo "$fps" >>"$scratch/game_fps"
    else
        failed=$((failed + 1))
        echo "window_startup_floor: game run $i gave no start-up line: $(tail -1 "$scratch/game_$i.txt")" >&2
    fi
done

echo "load average: $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end, on $(nproc) cores"
echo "runs: $runs of each, alternating; $failed gave no figures"
if [ ! -s "$scratch/bare_ms" ] || [ ! -s "$scratch/game_beyond_ms" ]; then
    echo "window_startup_floor: too few runs gave figures to compare" >&2
    exit 1
fi
all() { cut -d' ' -f1 "$1" | sort -n | tr '\n' ' ' | sed 's/ $//'; }
# The whole line of the median run of a file of "figure line" rows.
median_line() { sort -n "$1" | awk '{a[NR]=$0} END {print a[int((NR+1)/2)]}' | cut -d' ' -f2-; }

bare_ms=$(cut -d' ' -f1 "$scratch/bare_ms" | median)
game_first=$(median <"$scratch/game_first_ms")
game_beyond=$(cut -d' ' -f1 "$scratch/game_beyond_ms" | median)
fps=$(median <"$scratch/game_fps")
[ "$(sort -u "$scratch/game_fps" | wc -l)" -eq 1 ] ||
    echo "window_startup_floor: the game's frame cap differed between runs ($(sort -u "$scratch/game_fps" | tr '\n' ' ')); taking the median" >&2

echo "bare window: first frame on screen median $bare_ms ms (runs: $(all "$scratch/bare_ms"))"
echo "bare window: its median run: $(median_line "$scratch/bare_ms" | sed 's/^bare window: //')"
echo "game: first frame on screen median $game_first ms (runs: $(all "$scratch/game_first_ms"))"
echo "game: beyond the splash median $game_beyond ms (runs: $(all "$scratch/game_beyond_ms"))"
echo "game: steps of its median run beyond the splash: $(median_line "$scratch/game_beyond_ms")"
awk -v bare="$bare_ms" -v fps="$fps" -v game="$game_beyond" 'BEGIN {
    logic = 2 * 1000 / fps
    floor = bare + logic
    printf "splash frame logic: two frame periods at %d frames per second, %.1f ms\n", fps, logic
    printf "floor beyond the splash: bare first frame %.1f ms + %.1f ms = %.1f ms\n", bare, logic, floor
    printf "game beyond the splash against the floor: %.2f times it, %.1f ms over it\n", game / floor, game - floor
}'
