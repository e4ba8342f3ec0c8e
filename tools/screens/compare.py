#!/usr/bin/python3
"""Compares two folders of pictures taken by capture.sh, picture for picture.

Usage: compare.py BEFORE_DIR AFTER_DIR [--tolerance N]
Prints one line per picture that differs (how many pixels, the largest channel
difference) or is missing on one side, then a summary; exits 1 when any differ
by more than the tolerance (in 1/255 steps, 0 by default).
"""
import argparse
import pathlib
import sys

from PIL import Image, ImageChops


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--tolerance", type=int, default=0)
    args = parser.parse_args()
    before, after = pathlib.Path(args.before), pathlib.Path(args.after)
    names = sorted({p.relative_to(before) for p in before.rglob("*.png")} |
                   {p.relative_to(after) for p in after.rglob("*.png")})
    differing = 0
    for name in names:
        a, b = before / name, after / name
        if not a.exists() or not b.exists():
            print(f"{name}: only in {'after' if not a.exists() else 'before'}")
            differing += 1
            continue
        ia, ib = Image.open(a).convert("RGBA"), Image.open(b).convert("RGBA")
        if ia.size != ib.size:
            print(f"{name}: size {ia.size} against {ib.size}")
            differing += 1
            continue
        diff = ImageChops.difference(ia, ib)
        largest = max(hi for _, hi in diff.getextrema())
        if largest > args.tolerance:
            changed = sum(1 for px in diff.getdata() if max(px) > args.tolerance)
            print(f"{name}: {changed} pixels differ, by up to {largest}/255")
            differing += 1
    print(f"{len(names)} pictures, {len(names) - differing} identical, {differing} differ")
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
