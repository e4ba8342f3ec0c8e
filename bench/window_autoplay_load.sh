#!/usr/bin/env bash
# Autoplay in a real window under load: the densest hard map (hell track 5)
# played by autoplay in an SDL window on an Xvfb screen (Mesa's software
# OpenGL), the whole X server and game held to one core with taskset, while
# a second game instance plays the same map in a window of its own on that
# same core. Autoplay presses each lane at its platform's moment, so
# anything short of 100% accuracy is the clock, the judgement or the
# spawning losing time under stalls. Figures per run: the accuracy the game
# logs at the win, and the frame times it reports (--frame-times) for the
# measured instance and the load.
#
# Usage: bench/window_autoplay_load.sh [BUILD_DIR]   (default build/release)
# Environment: RUNS (default 3), CORE (default 0), SECONDS_OF_PLAY (default 125: the
# map ends its win screen well before).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
binary="$build/program/tumblepaw"
runs="${RUNS:-3}"
core="${CORE:-0}"
seconds="${SECONDS_OF_PLAY:-125}"
[ -x "$binary" ] || { echo "window_autoplay_load: no binary at $binary" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "window_autoplay_load: needs xvfb-run (package xvfb)" >&2; exit 2; }
command -v taskset >/dev/null || { echo "window_autoplay_load: needs taskset (package util-linux)" >&2; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$root/bench/lib/returning_player.sh"
for who in measured load; do
    returning_player "$binary" "$scratch/$who"
done

play() { # who
    taskset -c "$core" xvfb-run -a -s "-screen 0 1080x1920x24" \
        "$binary" --user-dir "$scratch/$1" --play hell:4:2 --autoplay --frame-times --seconds "$seconds" \
        >"$scratch/$1.out" 2>"$scratch/$1.err"
}

for run in $(seq "$runs"); do
    play load &
    loader=$!
    sleep 1
    play measured
    wait "$loader" || true
    for who in measured load; do
        result=$(grep -o 'level ended with [a-z]*, [0-9.]*% accuracy' "$scratch/$who.out" || echo "no end of level")
        frames=$(grep -o '[0-9]* frames; between frames.*longest [0-9.]* ms' "$scratch/$who.err" || echo "no frame report")
        echo "run $run $who: $result; $frames"
    done
done
