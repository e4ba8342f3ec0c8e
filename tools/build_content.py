#!/usr/bin/env python3
"""Builds the packaged data folder from the sources in this repository.

Each generator lives in its own folder under tools/ and has a build.py that
takes --out DIR. Every generator keeps its own up-to-date check, so a build
with nothing changed costs next to nothing.
"""
import argparse
import os
import subprocess
import sys

GENERATORS = ["trackgen", "art"]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="packaged data folder")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    here = os.path.dirname(os.path.abspath(__file__))
    for name in GENERATORS:
        script = os.path.join(here, name, "build.py")
        if not os.path.exists(script):
            continue
        result = subprocess.run([sys.executable, script, "--out", args.out])
        if result.returncode != 0:
            print(f"content: the {name} generator failed", file=sys.stderr)
            return result.returncode
    return 0


if __name__ == "__main__":
    sys.exit(main())
