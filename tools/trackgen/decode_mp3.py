#!/usr/bin/env python3
"""Decodes an MP3 for the content tests: prints "RATE CHANNELS FRAMES\\n" and
then the samples as raw interleaved 32-bit floats (native byte order).

libmpg123 drops the encoder delay and padding named in the LAME tag, so the
samples start at time 0 of the track, as the game hears it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mp3decode  # noqa: E402


def main():
    if len(sys.argv) != 2:
        print("usage: decode_mp3.py FILE.mp3", file=sys.stderr)
        return 2
    try:
        rate, channels, samples = mp3decode.decode(sys.argv[1])
    except (OSError, RuntimeError) as exc:
        print(f"decode_mp3: {exc}", file=sys.stderr)
        return 1
    out = sys.stdout.buffer
    out.write(f"{rate} {channels} {len(samples) // max(1, channels)}\n".encode())
    out.write(samples.tobytes())
    out.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
