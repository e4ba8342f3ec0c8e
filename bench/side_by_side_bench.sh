#!/usr/bin/env bash
# Cost of drawing per pixel, side by side with another rhythm game (Debian's
# performous), both on one Xvfb screen at the same time with Mesa's software
# OpenGL (llvmpipe), in windows of the same pixel count. Mesa's frame-time HUD
# (GALLIUM_HUD=frametime, hidden, dumped through GALLIUM_HUD_DUMP_DIR) gives
# the time between the frames of each; both draw as fast as they can (ours
# with its frame cap lifted), so a frame's time is what it costs.
#
#   ours:     a level by autoplay (--play vanilla:5:2 --autoplay), frames from
#             SKIP seconds after its launch, past the splash and the level's intro;
#   the peer: its main menu (the screen it opens on and stays on without input),
#             frames over the same stretch of wall time.
#
# Prints, per run, the machine's load, both windows, the median frame time and
# ms per megapixel of each, and their ratio (ours / the peer's). Run on purpose,
# not in CI; installs the packages of bench/packages.txt when they are missing.
#
# Usage: bench/side_by_side_bench.sh [BUILD_DIR]    (default build/release)
#        RUNS (default 2), SECONDS_MEASURED (default 20), SKIP (default 9)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
binary="$build/program/tumblepaw"
runs="${RUNS:-2}"
measured="${SECONDS_MEASURED:-20}"
skip="${SKIP:-9}"
peer=/usr/games/performous
[ -x "$binary" ] || { echo "side_by_side_bench: no binary at $binary (build the tumblepaw target first)" >&2; exit 2; }

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$root/bench/packages.txt" | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
    [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)" == "install ok installed" ]] || missing+=("$pkg")
done
if ((${#missing[@]} > 0)); then
    echo "side_by_side_bench: installing ${missing[*]} from Debian: the reference game and tools this" \
         "benchmark alone uses (listed in bench/packages.txt; the game does not depend on them)" >&2
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$root/bench/lib/returning_player.sh"
returning_player "$binary" "$scratch/user"

# One run on a fresh Xvfb screen: prints "WxH WxH ours_ms peer_ms" (windows,
# then median frame times), or fails with a sentence.
one_run() {
    local dir="$1"
    mkdir -p "$dir/hud_ours" "$dir/hud_peer" "$dir/home"
    xvfb-run -a -s "-screen 0 2200x1500x24" bash -c '
        set -euo pipefail
        binary="$1" dir="$2" user="$3" measured="$4" skip="$5" peer="$6"
        calc() { awk "BEGIN {print $*}"; }
        hud=(LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_HUD=frametime GALLIUM_HUD_VISIBLE=false)
        # Its own home, so the run leaves no configuration behind.
        env "${hud[@]}" GALLIUM_HUD_DUMP_DIR="$dir/hud_peer" HOME="$dir/home" "$peer" >"$dir/peer.log" 2>&1 &
        peer_pid=$!
        size=""
        for _ in $(seq 600); do
            size=$(xwininfo -root -tree 2>/dev/null | sed -n "s/.*\"Performous[^\"]*\": ([^)]*)  \([0-9]*x[0-9]*\)+.*/\1/p" | head -1)
            [ -n "$size" ] && break
            sleep 0.1
        done
        if [ -z "$size" ]; then echo "the reference game opened no window" >&2; kill "$peer_pid"; exit 1; fi
        peer_up=$(date +%s%N)
        # The same pixel count in our portrait 9:16 shape.
        read -r ow oh < <(echo "$size" | awk -Fx "{p=\$1*\$2; h=int(sqrt(p*16/9)+0.5); w=int(p/h+0.5); print w, h}")
        ours_start=$(date +%s%N)
        env "${hud[@]}" GALLIUM_HUD_DUMP_DIR="$dir/hud_ours" "$binary" --user-dir "$user" --window "${ow}x${oh}" \
            --fps 1000 --play vanilla:5:2 --autoplay --seconds "$(calc "$skip + $measured")" \
            >"$dir/ours.log" 2>&1 || true
        kill "$peer_pid" 2>/dev/null || true
        wait "$peer_pid" 2>/dev/null || true
        # Frames from the start of the measured stretch: a dump holds one frame
        # time per line, so their running sum is the time since the first frame.
        median_from() {
            awk -v from="$2" -v to="$3" "{t+=\$1/1000} t>from && t<=to {print \$1}" "$1" |
                sort -n | awk "{a[NR]=\$1} END {if (NR) print a[int((NR+1)/2)]; else print \"none\"}"
        }
        peer_skip=$(calc "($ours_start - $peer_up) / 1e9 + $skip")
        echo "$size ${ow}x${oh} $(median_from "$dir/hud_ours/frametime_(ms)" "$skip" "$(calc "$skip + $measured")")" \
             "$(median_from "$dir/hud_peer/frametime_(ms)" "$peer_skip" "$(calc "$peer_skip + $measured")")"
    ' _ "$binary" "$dir" "$scratch/user" "$measured" "$skip" "$peer"
}

ratios=()
for run in $(seq "$runs"); do
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    read -r peer_size our_size ours_ms peer_ms < <(one_run "$scratch/run$run")
    if [ "$ours_ms" = none ] || [ "$peer_ms" = none ]; then
        echo "side_by_side_bench: run $run gave no frames to compare (logs were in $scratch/run$run)" >&2
        exit 1
    fi
    line=$(awk -v ps="$peer_size" -v os="$our_size" -v o="$ours_ms" -v p="$peer_ms" 'BEGIN {
        split(ps, a, "x"); split(os, b, "x");
        pm = p / (a[1] * a[2] / 1e6); om = o / (b[1] * b[2] / 1e6);
        printf "ours %s %.1f ms a frame, %.1f ms/MP; performous %s (main menu) %.1f ms a frame, %.1f ms/MP; ratio %.2f",
            os, o, om, ps, p, pm, om / pm }')
    echo "run $run (load average $load on $(nproc) cores): $line"
done
