#!/usr/bin/env bash
# Start-up in a real window (an Xvfb screen, Mesa's software OpenGL), side by
# side: runs of several set-ups alternate within one session, so that the
# machine's load falls alike on each, and each set-up's median time beyond the
# splash's fixed 5 s is printed with its ratio to the first set-up's, then the
# start-up steps of its median run (as the game's --startup-times reports them).
#
# A set-up is LABEL=BINARY[@DATA_DIR]; with no set-up given, the build's binary
# with the packaged data, and the same without the atlas pages (a copy of the
# data folder made of links, its sprites/atlas left out), so images are drawn
# from their own files.
#
# Usage: bench/window_startup_side_by_side.sh [BUILD_DIR] [LABEL=BINARY[@DATA_DIR] ...]
#        (default build/release; RUNS runs of each, default 5)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
shift || true
runs="${RUNS:-5}"
binary="$build/program/tumblepaw"
command -v xvfb-run >/dev/null || { echo "window_startup_side_by_side: needs xvfb-run (package xvfb)" >&2; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
setups=("$@")
if [ ${#setups[@]} -eq 0 ]; then
    [ -x "$binary" ] || { echo "window_startup_side_by_side: no binary at $binary" >&2; exit 2; }
    data="$root/build/data"
    cp -as "$data" "$scratch/data_plain"
    rm -rf "$scratch/data_plain/sprites/atlas"
    setups=("atlas=$binary@$data" "no_atlas=$binary@$scratch/data_plain")
fi

source "$root/bench/lib/returning_player.sh"
first="${setups[0]#*=}"
returning_player "${first%%@*}" "$scratch/user"

for i in $(seq "$runs"); do
    for n in "${!setups[@]}"; do
        spec="${setups[$n]#*=}"
        bin="${spec%%@*}"
        args=()
        [ "$spec" != "$bin" ] && args=(--data-dir "${spec#*@}")
        line=$(xvfb-run -a -s "-screen 0 1080x1920x24" "$bin" "${args[@]}" --user-dir "$scratch/user" \
            --seconds 5.5 --startup-times 2>&1 >/dev/null | grep '^tumblepaw: start-up: ' || true)
        ms=$(echo "$line" | sed -n 's/.*; \([0-9.]*\) ms beyond the splash.*/\1/p')
        echo "${ms:-nan} ${line#tumblepaw: start-up: }" >>"$scratch/runs_$n"
    done
done

echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
base=""
for n in "${!setups[@]}"; do
    label="${setups[$n]%%=*}"
    sort -n "$scratch/runs_$n" >"$scratch/sorted_$n"
    all=$(cut -d' ' -f1 "$scratch/sorted_$n" | tr '\n' ' ')
    median_run=$(awk '{a[NR]=$0} END {print a[int((NR+1)/2)]}' "$scratch/sorted_$n")
    median=${median_run%% *}
    [ -z "$base" ] && base=$median
    ratio=$(awk -v a="$median" -v b="$base" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')
    echo "$label: window_startup_ms median $median (runs: $all) ratio to ${setups[0]%%=*} $ratio"
    echo "$label: steps of the median run: ${median_run#* }"
done
