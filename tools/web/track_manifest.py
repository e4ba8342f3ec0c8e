#!/usr/bin/python3
"""The track manifest: each track's playable length, sample rate, channels and
size, read from its MP3's first frame (the LAME/Xing tag the encoder writes),
so a game that fetches its tracks later can lay out its levels and menus
before their bytes arrive.

  track_manifest.py DATA_DIR [OUT]    writes OUT (default DATA_DIR/tracks.json)

The length follows the game's own reading: the tag's frame count times the
samples per frame, less the encoder's delay and padding. A track without a
usable tag is left out (the game then waits for its bytes to measure it).
"""

import json
import struct
import sys
from pathlib import Path

MANIFEST_NAME = "tracks.json"

SAMPLE_RATES = {3: (44100, 48000, 32000), 2: (22050, 24000, 16000), 0: (11025, 12000, 8000)}
BITRATES_V1_L3 = (0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320)
BITRATES_V2_L3 = (0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160)


def skip_id3(b: bytes) -> int:
    pos = 0
    while len(b) >= pos + 10 and b[pos : pos + 3] == b"ID3":
        s = b[pos + 6 : pos + 10]
        if any(x & 0x80 for x in s):
            break
        size = (s[0] << 21) | (s[1] << 14) | (s[2] << 7) | s[3]
        pos += 10 + size + (10 if b[pos + 5] & 0x10 else 0)
    return pos


def describe(b: bytes):
    """(seconds, rate, channels) from the first frame's tag, or None."""
    pos = skip_id3(b)
    while pos + 4 <= len(b):
        if b[pos] == 0xFF and (b[pos + 1] & 0xE0) == 0xE0:
            break
        pos += 1
    else:
        return None
    (h,) = struct.unpack(">I", b[pos : pos + 4])
    version, layer = (h >> 19) & 3, (h >> 17) & 3
    bitrate_index, rate_index, padding = (h >> 12) & 15, (h >> 10) & 3, (h >> 9) & 1
    if version == 1 or layer != 1 or bitrate_index in (0, 15) or rate_index == 3:
        return None  # layer bits 1 = Layer III; other layers carry no Xing tag here
    rate = SAMPLE_RATES[version][rate_index]
    channels = 1 if ((h >> 6) & 3) == 3 else 2
    v1 = version == 3
    side = (17 if channels == 1 else 32) if v1 else (9 if channels == 1 else 17)
    samples_per_frame = 1152 if v1 else 576
    kbps = (BITRATES_V1_L3 if v1 else BITRATES_V2_L3)[bitrate_index]
    frame_bytes = (144 if v1 else 72) * kbps * 1000 // rate + padding
    at = pos + 4 + side
    tag = b[at : at + 4]
    if tag not in (b"Xing", b"Info") or at + 8 > pos + frame_bytes:
        return None
    (flags,) = struct.unpack(">I", b[at + 4 : at + 8])
    off = 8
    if not flags & 1:
        return None
    (frames,) = struct.unpack(">I", b[at + off : at + off + 4])
    off += 4
    if flags & 2:
        off += 4
    if flags & 4:
        off += 100
    if flags & 8:
        off += 4
    delay = pad = 0
    lame = b[at + off : at + off + 24]
    if len(lame) == 24 and lame[:4] in (b"LAME", b"Lavc", b"Lavf"):
        d = lame[21:24]
        delay, pad = (d[0] << 4) | (d[1] >> 4), ((d[1] & 0x0F) << 8) | d[2]
    samples = max(0, frames * samples_per_frame - delay - pad)
    return samples / rate, rate, channels


def manifest_for(data: Path, tracks) -> dict:
    out = {}
    for t in tracks:
        b = t.read_bytes()
        d = describe(b)
        if d is None:
            print(f"track_manifest: {t} has no usable LAME/Xing tag; left out", file=sys.stderr)
            continue
        seconds, rate, channels = d
        out[str(t.relative_to(data))] = {"seconds": seconds, "rate": rate, "channels": channels, "bytes": len(b)}
    return out


def main() -> int:
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    data = Path(sys.argv[1])
    out = Path(sys.argv[2]) if len(sys.argv) == 3 else data / MANIFEST_NAME
    tracks = sorted((data / "beats").rglob("*.mp3"))
    out.write_text(json.dumps(manifest_for(data, tracks), indent=1) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
