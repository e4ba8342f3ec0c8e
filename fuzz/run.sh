#!/bin/sh
# Builds and runs the save fuzz targets with libFuzzer (not part of the normal
# build). Usage: fuzz/run.sh [target] [seconds]
#   target: store_text (default) or save_file; seconds: 600 by default.
# Builds into build/fuzz, keeps the corpus in build/fuzz/corpus-<target> and
# writes any crashing input there as crash-*.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
target=${1:-store_text}
seconds=${2:-600}
out="$root/build/fuzz"
mkdir -p "$out/corpus-$target"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root"
# The store is a node, so it takes the engine (all of it but the SDL backend:
# the core refers to the servers); the save file takes OpenSSL too.
sources="$root/apps/pux-vcsaves/pux_vcsaves.cpp $(ls "$root"/engine/core/*.cpp "$root"/engine/scene/*.cpp \
    "$root"/engine/servers/*.cpp "$root"/engine/backend/headless/*.cpp | tr '\n' ' ')"
case "$target" in
store_text | save_file) ;;
*) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
# Seeds: a few real shapes of save text.
if [ -z "$(ls -A "$out/corpus-$target")" ]; then
    printf '%s' '{"vcs_timestamp":1,"locale":"ja_JP","slots":[1,2],"record":3}' >"$out/corpus-$target/seed1"
    printf '%s\f%s' '{"vcs_timestamp":2,"slots":[5,1,7]}' '{"vcs_timestamp":2,"slots":[3,4]}' >"$out/corpus-$target/seed2"
fi
clang++ $flags "$here/${target}_fuzz.cpp" $sources -lcrypto -o "$out/${target}_fuzz"
cd "$out"
exec "./${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/" "corpus-$target"
