#!/usr/bin/env bash
# Frame times of a level in the browser, side by side in one run: the site as
# built (art from the atlas pages) against the same game drawing every image
# from its own file, and the drawing buffer at 3x, 2x and 1x of a 390x844
# phone page (see bench/web/web_draw_bench.mjs). Builds the site first
# (scripts/web-build) and the no-atlas site beside it.
#
#   bash bench/web_frame_times.sh [ROUNDS] [PACK:TRACK:DIFF]
#
# Run on purpose, not in CI; Chromium draws WebGL in software here, so read
# the ratios between the variants.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
data="${TUMBLEPAW_DATA_DIR:-$root/build/data}"
site="$root/build/web/site"
plain="$root/build/web/bench-no-atlas"

[[ -n "${TUMBLEPAW_BENCH_NO_BUILD:-}" ]] || bash scripts/web-build
[[ -d "$root/build/web-node/node_modules/puppeteer-core" ]] || {
  echo "web_frame_times: puppeteer-core is missing; run scripts/web-test once to install it" >&2
  exit 1
}

rm -rf "$plain"
mkdir -p "$plain/stage" "$plain/site"
/usr/bin/python3 tools/web/stage_data.py --data "$data" --stage "$plain/stage" --music-out "$plain/site" --without-atlas
/usr/bin/python3 /usr/share/emscripten/tools/file_packager.py "$plain/site/core.data" --preload "$plain/stage@/data" \
  --js-output="$plain/site/core.js" --no-heap-copy >/dev/null
for f in "$site"/*; do
  case "$(basename "$f")" in core.js | core.data | data) ;; *) cp -r "$f" "$plain/site/" ;; esac
done
echo "web_frame_times: core package $(stat -c %s "$site/core.data") bytes with the atlas," \
  "$(stat -c %s "$plain/site/core.data") without" >&2
node bench/web/web_draw_bench.mjs "$site" "$plain/site" "${1:-2}" "${2:-vanilla:5:2}"
