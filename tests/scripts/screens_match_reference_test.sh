#!/usr/bin/env bash
# Every screen of the game in both worlds (English), drawn the normal way
# (atlas, batching, opaque parts unblended, hidden drawing left out) and
# the plain way from the same frames, must match. One pixel of two million
# on the hell play screen differs by 2/255: the software rasterizer's 8-bit
# filter weights turn the rounding of atlas texture coordinates into a
# visible step at the sharpest edges; anything more is a fault.
# Usage: screens_match_reference_test.sh SOURCE_DIR BINARY
set -euo pipefail
src="$1"
binary="$2"
work="$(mktemp -d /tmp/tumblepaw_screens_match.XXXXXX)"
trap 'rm -rf "$work"' EXIT
SCREENS_REFERENCE_DIR="$work/reference" bash "$src/tools/screens/capture.sh" "$binary" "$work/normal" en_US
/usr/bin/python3 "$src/tools/screens/compare.py" "$work/reference" "$work/normal" --tolerance 2
