#!/usr/bin/env python3
"""Makes one PNG that shows every packaged image with its path, for review.

    python3 tools/contact_sheet/make_contact_sheet.py --data build/data --out build/contact_sheet.png

Images are grouped by folder, one titled band per group; large images are scaled down to fit a tile
(the label keeps the real size), small ones are shown at their own size. Tiles sit on a grey
checkerboard so transparent edges and soft glows stay visible. Needs ImageMagick (montage, convert).
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

TILE = 300  # largest side of a tile, in px
GROUP_DEPTH = {"content_packs": 3, "gui": 2, "antagonist": 2}


def group_of(rel):
    parts = rel.split("/")[1:-1]  # drop "sprites" and the file name
    depth = GROUP_DEPTH.get(parts[0], 1) if parts else 0
    return "/".join(parts[:depth]) or "(top)"


def image_size(path):
    out = subprocess.run(["identify", "-format", "%wx%h", path], capture_output=True, text=True, check=True)
    return out.stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--data", required=True, help="packaged data folder")
    parser.add_argument("--out", required=True, help="PNG to write")
    args = parser.parse_args()

    groups = {}
    for folder, _, files in os.walk(os.path.join(args.data, "sprites")):
        for name in sorted(files):
            if name.endswith(".png"):
                rel = os.path.relpath(os.path.join(folder, name), args.data).replace(os.sep, "/")
                groups.setdefault(group_of(rel), []).append(rel)
    if not groups:
        print(f"contact sheet: no images under {args.data}/sprites", file=sys.stderr)
        return 1

    with tempfile.TemporaryDirectory() as tmp:
        checker = os.path.join(tmp, "checker.png")
        subprocess.run(["convert", "-size", f"{TILE}x{TILE}", "pattern:checkerboard", "-fill", "#9aa4ad",
                        "-opaque", "black", "-fill", "#b8c0c7", "-opaque", "white", checker], check=True)
        # Each tile: the image (scaled down only if larger than a tile) centred on the checkerboard.
        tiles = {}
        jobs = []
        for group, paths in groups.items():
            for rel in paths:
                tile = os.path.join(tmp, f"tile{len(tiles):03}.png")
                tiles[rel] = tile
                jobs.append(["convert", checker, "(", os.path.join(args.data, rel), "-resize", f"{TILE}x{TILE}>", ")",
                             "-gravity", "center", "-composite", tile])
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            list(pool.map(lambda c: subprocess.run(c, check=True), jobs))
        bands = []
        for index, (group, paths) in enumerate(sorted(groups.items())):
            command = ["montage", "-background", "#3b3f4a", "-fill", "#f4f1ea", "-font", "DejaVu-Sans",
                       "-pointsize", "13", "-title", group, "-tile", "5x", "-geometry", f"{TILE}x{TILE}+8+8"]
            for rel in sorted(paths):
                label = f"{rel[len('sprites/'):]}\n{image_size(os.path.join(args.data, rel))}"
                command += ["-label", label, tiles[rel]]
            band = os.path.join(tmp, f"band{index:02}.png")
            subprocess.run(command + [band], check=True)
            bands.append(band)
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        tmp_out = os.path.join(tmp, "sheet.png")
        subprocess.run(["convert", "-background", "#3b3f4a", *bands, "-gravity", "west", "-append", "+repage", "-depth", "8", tmp_out], check=True)
        shutil.copyfile(tmp_out, args.out)
    print(f"contact sheet: {sum(len(p) for p in groups.values())} images in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
