#!/usr/bin/env bash
# Whole-program figures of the real binary, headless, on the packaged content:
#   startup_ms   wall time from exec to the interactive main menu (5.3 s of game
#                time: the splash's two fixed fades, the loading, the boot), of
#                which the headless virtual clock skips the fades' waiting, so
#                what is left is the work a player would wait for beyond 5 s;
#   menu_rss_kb  peak resident memory of a run that idles on the main menu;
#   play_rss_kb  peak resident memory of a run that plays the densest hard map (hell track 5)
#                for a minute by autoplay.
#   menu_pss_kb  proportional set size at the main menu, read 10 s into the run: resident pages
#                shared with other programs (the mapped tracks and fonts in the page cache, the
#                libraries) count by their share, so it moves less with the page cache than RSS;
# and, when xvfb-run is there, the same in a real window on an Xvfb screen (Mesa's software
# OpenGL, so the GL driver's own memory counts too):
#   window_startup_ms  from the launch to the interactive menu on screen, beyond the
#                splash's fixed 5 s, as the game's --startup-times reports it (the window and
#                GL context, the shaders, the splash's frame quantum, the hand-over frame that
#                builds and draws the menu); window_first_frame_ms, from the launch to the
#                splash's first frame on screen. The line of the median run, with every step
#                of the start-up, follows as window_startup_steps;
#   window_pss_kb / window_rss_kb  at the main menu, 10 s into the run.
# Each is the median of RUNS runs (default 5). Then, when the Google Benchmark
# executables are built beside the binary (build/<dir>/bench), the loading
# frame, a simulated second of the densest level, the game's level and menu
# frames in full-screen passes and a synthetic frame of sprites at 1080x1920
# on the offscreen driver, and the clock drift over a whole track.
#
# Usage: bench/program_bench.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
binary="$build/program/tumblepaw"
runs="${RUNS:-5}"
[ -x "$binary" ] || { echo "program_bench: no binary at $binary (build the tumblepaw target first)" >&2; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$root/bench/lib/returning_player.sh"
returning_player "$binary" "$scratch/user"

startup() {
    local start end
    start=$(date +%s%N)
    "$binary" --headless --user-dir "$scratch/user" --seconds 5.3 >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
# "PSS RSS" in kB of a run idling on the main menu, read 10 s after it starts (then
# it is stopped); the words before the game's options start it (nothing, or
# xvfb-run for a window).
menu_memory() {
    "$@" --user-dir "$scratch/user" --seconds 100000 >/dev/null 2>&1 &
    local runner=$! target
    sleep 10
    target=$(pgrep -n -f "^$binary .*--user-dir $scratch/user" || true)
    if [ -n "$target" ]; then
        awk '/^Pss:/ {p=$2} /^Rss:/ {r=$2} END {print p, r}' "/proc/$target/smaps_rollup"
        kill -KILL "$target"
    fi
    wait "$runner" 2>/dev/null || true
}
# "beyond first_frame" in ms, then the whole --startup-times line, of a run in a window.
window_startup() {
    local line
    line=$(xvfb-run -a -s "-screen 0 1080x1920x24" "$binary" --user-dir "$scratch/user" --seconds 5.5 \
        --startup-times 2>&1 >/dev/null | grep '^tumblepaw: start-up: ')
    echo "$line" | sed -n 's/.*first frame on screen at \([0-9.]*\) ms.*; \([0-9.]*\) ms beyond the splash.*/\2 \1/p' |
        tr '\n' ' '
    echo "$line"
}
peak_rss() { /usr/bin/time -f %M "$binary" --headless --user-dir "$scratch/user" "$@" 2>&1 >/dev/null | tail -1; }

for _ in $(seq "$runs"); do startup; done | median >"$scratch/startup"
for _ in $(seq "$runs"); do peak_rss --seconds 20; done | median >"$scratch/menu"
for _ in $(seq "$runs"); do peak_rss --play hell:4:2 --autoplay --seconds 65; done | median >"$scratch/play"
for _ in $(seq "$runs"); do menu_memory "$binary" --headless; done | cut -d' ' -f1 | median >"$scratch/menu_pss"
echo "startup_ms  $(cat "$scratch/startup")"
echo "menu_rss_kb $(cat "$scratch/menu")"
echo "play_rss_kb $(cat "$scratch/play")"
echo "menu_pss_kb $(cat "$scratch/menu_pss")"
if command -v xvfb-run >/dev/null; then
    for _ in $(seq "$runs"); do window_startup; done | sort -n >"$scratch/window_startup"
    xvfb=(xvfb-run -a -s "-screen 0 1080x1920x24")
    for _ in $(seq "$runs"); do menu_memory "${xvfb[@]}" "$binary"; done >"$scratch/window_mem"
    # The median run by its figure beyond the splash.
    median_run=$(awk '{a[NR]=$0} END {print a[int((NR+1)/2)]}' "$scratch/window_startup")
    echo "window_startup_ms $(echo "$median_run" | cut -d' ' -f1)"
    echo "window_first_frame_ms $(echo "$median_run" | cut -d' ' -f2)"
    echo "window_startup_steps $(echo "$median_run" | cut -d' ' -f3- | sed 's/^tumblepaw: start-up: //')"
    echo "window_pss_kb $(cut -d' ' -f1 "$scratch/window_mem" | median)"
    echo "window_rss_kb $(cut -d' ' -f2 "$scratch/window_mem" | median)"
fi

# The drift benchmark simulates every case over a whole track and takes many minutes.
for bench in loading level_autoplay render_frame render_sprites level_clock_drift; do
    exe="$build/bench/bench_$bench"
    if [ "$bench" = render_frame ] && [ -x "$exe" ]; then
        # Its own figures (the game it boots logs to standard output too).
        echo "== bench_$bench"
        "$exe" 2>/dev/null | grep -E '^(one full-screen|.* frame: )'
    elif [ -x "$exe" ]; then
        echo "== bench_$bench"
        "$exe" --benchmark_counters_tabular=true 2>/dev/null | grep -v '^-\|^Run on\|^CPU Caches\|^  L[123]\|^Load Average\|^\*\*\*'
    else
        echo "== bench_$bench: not built ($exe)"
    fi
done
