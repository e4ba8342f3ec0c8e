#!/bin/sh
# Builds and runs a fuzz target with libFuzzer (not part of the normal build).
# Usage: fuzz/run.sh [target] [seconds] [workers]
#   target: store_text (default), save_file, beatmap (both beatmap readers,
#   checked against each other) or input_script; seconds: 600 by default;
#   workers: parallel fuzzing processes, 1 by default (the machine is shared).
# Builds into build/fuzz, keeps the corpus in build/fuzz/corpus-<target> and
# writes any crashing input there as crash-*.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
target=${1:-store_text}
seconds=${2:-600}
workers=${3:-1}
out="$root/build/fuzz"
mkdir -p "$out/corpus-$target"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"
# The store is a node, so it takes the engine (all of it but the SDL backend:
# the core refers to the servers); the save file takes OpenSSL too.
sources="$root/apps/pux-vcsaves/pux_vcsaves.cpp $(ls "$root"/engine/core/*.cpp "$root"/engine/scene/*.cpp \
    "$root"/engine/servers/*.cpp "$root"/engine/backend/headless/*.cpp | tr '\n' ' ')"
corpus="$out/corpus-$target"
seeded=$([ -z "$(ls -A "$corpus")" ] && echo no || echo yes)
case "$target" in
store_text | save_file)
    # Seeds: a few real shapes of save text.
    if [ "$seeded" = no ]; then
        printf '%s' '{"vcs_timestamp":1,"locale":"ja_JP","slots":[1,2],"record":3}' >"$corpus/seed1"
        printf '%s\f%s' '{"vcs_timestamp":2,"slots":[5,1,7]}' '{"vcs_timestamp":2,"slots":[3,4]}' >"$corpus/seed2"
    fi
    ;;
beatmap)
    sources="$sources $root/classes/global/beatmap_parser.cpp $root/classes/global/beatmap_parser_fast_path.cpp \
        $root/beatmap_editor/tandle_beatmap.cpp"
    # Seeds: the plain shape of the packaged resources, and one the fast
    # path leaves to the full reader (a third lane, a mistyped field).
    if [ "$seeded" = no ]; then
        printf '%s' '{"bpm":120,"offset":0,"notelines":2,"measures":4,"artist":"A","track_name":"T","map":[[[0,16],[4,8]],[[2,16]]]}' >"$corpus/seed1"
        printf '%s' '{"bpm":90,"offset":"x","map":[[[3,16]],[[1,2],[1,16]],[[5,5]]],"artist":"B","track_name":"U"}' >"$corpus/seed2"
    fi
    ;;
input_script)
    sources="$sources $root/program/input_script.cpp"
    if [ "$seeded" = no ]; then
        printf '# a script\n0.5 press left\n0.75 release left\n1 tap 540 1600\n\n0.25 press right\n' >"$corpus/seed1"
    fi
    ;;
*) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
clang++ $flags "$here/${target}_fuzz.cpp" $sources -lcrypto -o "$out/${target}_fuzz"
mkdir -p "$out/logs-$target"
cd "$out/logs-$target"
if [ "$workers" -gt 1 ]; then
    # Each worker fuzzes the shared corpus for the whole time and logs into
    # build/fuzz/logs-<target>/fuzz-<n>.log, its final stats included.
    set -- -jobs="$workers" -workers="$workers"
else
    set --
fi
exec "$out/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/" "$@" "$corpus"
