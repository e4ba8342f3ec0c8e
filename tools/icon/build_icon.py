#!/usr/bin/env python3
"""Makes the game's application icon from the cat's own art: the head with its
ears and happy face, placed as the cat scene places them, on a rounded tile in
the menu's purple. Writes the scalable icon (SVG) and, with rsvg-convert, PNGs
of the sizes the desktop's icon theme asks for.

    build_icon.py --out DIR [--sizes 48,64,128,256,512]

gives DIR/scalable/tumblepaw.svg and DIR/<n>x<n>/tumblepaw.png.
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CAT = os.path.join(os.path.dirname(os.path.dirname(HERE)), "data-src", "sprites", "cat")

# (part, top-left corner in the head's coordinates): the cat scene puts the
# ears by their pivots, the head sprite by its pivot and centres the face.
PARTS = [
    ("ear_left", (-62, -154)),
    ("ear_right", (4, -158)),
    ("head", (-78, -120)),
    ("face_happy", (-46, -90)),
]
# The square the icon shows, around the head and ears, with a margin.
VIEW = (-104, -175, 208, 208)
TILE_COLOUR = "#735bc7"


def part_svg(name, at):
    text = open(os.path.join(CAT, name + ".svg"), encoding="utf-8").read()
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    # Ids of one part must not meet another's.
    text = re.sub(r'id="([^"]+)"', lambda m: f'id="{name}-{m.group(1)}"', text)
    text = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{name}-{m.group(1)})", text)
    text = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{name}-{m.group(1)}"', text)
    m = re.search(r"<svg\b([^>]*)>", text)
    if not m:
        raise SystemExit(f"build_icon: {name}.svg has no <svg> element")
    attrs = m.group(1)
    attrs = re.sub(r'\sxmlns(:\w+)?="[^"]*"', "", attrs)
    return f'<svg x="{at[0]}" y="{at[1]}"{attrs}>' + text[m.end():]


def icon_svg():
    x, y, w, h = VIEW
    parts = "\n".join(part_svg(name, at) for name, at in PARTS)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="512" height="512" viewBox="{x} {y} {w} {h}">\n'
            f'<rect x="{x + 4}" y="{y + 4}" width="{w - 8}" height="{h - 8}" rx="44" fill="{TILE_COLOUR}"/>\n'
            f"{parts}\n</svg>\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True)
    parser.add_argument("--sizes", default="48,64,128,256,512")
    args = parser.parse_args()
    svg_dir = os.path.join(args.out, "scalable")
    os.makedirs(svg_dir, exist_ok=True)
    svg_path = os.path.join(svg_dir, "tumblepaw.svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(icon_svg())
    for size in (int(s) for s in args.sizes.split(",")):
        png_dir = os.path.join(args.out, f"{size}x{size}")
        os.makedirs(png_dir, exist_ok=True)
        result = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                                 os.path.join(png_dir, "tumblepaw.png"), svg_path],
                                capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"build_icon: rsvg-convert failed at {size} px: {result.stderr.strip()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
