#!/usr/bin/env bash
# Every screen of the game in both worlds (English), drawn the normal way
# (atlas, batching, opaque parts unblended, hidden drawing left out) and
# the plain way from the same frames, must match. The screens differ by at
# most 1/255 today, at sharp edges of atlas images: the software
# rasterizer's 8-bit filter weights turn the rounding of texture coordinates
# in a page (which cannot be the same numbers as in the image's own texture)
# into a one-step difference. The colour pass then scales that step by up
# to its saturation (1.3 in the flash of a streak), which can round to two
# steps. At rest the quads apply brightness and saturation themselves,
# rounding each blended layer in adjusted colours where the reference
# rounds it in plain ones before its pass: the two part by up to two steps
# where layers stack. So 2/255 is allowed; anything more is a fault.
# Usage: screens_match_reference_test.sh SOURCE_DIR BINARY
set -euo pipefail
src="$1"
binary="$2"
work="$(mktemp -d /tmp/tumblepaw_screens_match.XXXXXX)"
trap 'rm -rf "$work"' EXIT
SCREENS_REFERENCE_DIR="$work/reference" bash "$src/tools/screens/capture.sh" "$binary" "$work/normal" en_US
/usr/bin/python3 "$src/tools/screens/compare.py" "$work/reference" "$work/normal" --tolerance 2
