#!/usr/bin/python3
"""Stages the packaged data for the browser build (run by scripts/web-build).

The core package gets everything the first screens need, cut to a phone's
download:
  - fonts subset to the characters the game's texts and track names use (the
    CJK collection holds some 65,000 glyphs in 20 MB; the game shows a few
    hundred), each file one face, so fonts/fonts.json gets face 0 for them;
  - the tracks' MP3s left out: they are copied beside the site (--music-out)
    and fetched in the background, and data/tracks.json gives each track's
    length, rate and channels so the splash can load the beatmaps without them;
    so is the tutorial's background music (LATE_SOUNDS), a third of the core
    otherwise, which no screen before the tutorial plays.
  - the art packed into the atlas pages (sprites/atlas) once: an image the
    atlas index places is left out as a file of its own (the game takes its
    size from the index and draws it from its page), so the art is not
    downloaded twice; images the atlas leaves standalone (full-screen
    backgrounds, the splash) stay files. With --without-atlas, the pages
    are left out instead and every image is drawn from its own file (the
    same picture in many more draw calls: what the frame-time benchmark
    compares against);
  - the art's PNGs recompressed losslessly (optipng; a file whose decoded
    pixels would differ in any way keeps its original bytes).
Everything else (texts, beatmaps, short sounds) is copied as it is.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import track_manifest  # noqa: E402

# Characters every face keeps whatever the texts say: printable ASCII (scores,
# percentages, names typed in Latin letters) and a few signs the layouts use.
# The atlas's folder and index under the data folder.
ATLAS = "sprites/atlas"
ATLAS_INDEX = ATLAS + "/atlas.json"

# Music among the sounds that arrives later, like a track (the game keeps its
# time silently until then): data paths.
LATE_SOUNDS = ("sounds/elevator.mp3",)

ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F)) + "\u00a0…–—‘’“”•×%"


def used_characters(data: Path) -> str:
    chars = set(ALWAYS)
    for catalogue in sorted((data / "translations").glob("*.json")):
        for text in json.loads(catalogue.read_text(encoding="utf-8")).values():
            if isinstance(text, str):
                chars.update(text)
    for resource in sorted((data / "beats").rglob("*.json")):
        try:
            res = json.loads(resource.read_text(encoding="utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError):
            continue
        for key in ("track_name", "artist"):
            if isinstance(res.get(key), str):
                chars.update(res[key])
    chars.discard("\n")
    return "".join(sorted(chars))


def subset_font(source: Path, face: int, text: str, target: Path) -> None:
    from fontTools import subset
    from fontTools.ttLib import TTFont

    options = subset.Options()
    options.layout_features = ["kern", "liga", "calt", "ccmp", "locl", "mark", "mkmk", "vert"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = True
    font = TTFont(str(source), fontNumber=face, lazy=False)
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    font.save(str(target))


def stage_fonts(data: Path, stage: Path, text: str) -> None:
    fonts_in = data / "fonts"
    fonts_out = stage / "fonts"
    fonts_out.mkdir(parents=True, exist_ok=True)
    table_path = fonts_in / "fonts.json"
    table = json.loads(table_path.read_text(encoding="utf-8")) if table_path.exists() else {}
    for f in sorted(fonts_in.iterdir()):
        if f.name == "fonts.json":
            continue
        if f.suffix.lower() not in (".ttf", ".otf", ".ttc"):
            shutil.copy2(f, fonts_out / f.name)
            continue
        entry = table.get(f"fonts/{f.name}", {})
        face = int(entry.get("face_index", 0))
        subset_font(f, face, text, fonts_out / f.name)
        if entry:
            entry["face_index"] = 0
        before, after = f.stat().st_size, (fonts_out / f.name).stat().st_size
        print(f"stage: {f.name} face {face}: {before} -> {after} bytes", file=sys.stderr)
    (fonts_out / "fonts.json").write_text(json.dumps(table, indent=2) + "\n", encoding="utf-8")


def pixels(path: Path):
    from PIL import Image

    with Image.open(path) as image:
        return image.size, image.convert("RGBA").tobytes()


def recompress_png(path: Path) -> int:
    """Bytes saved by recompressing one PNG without changing its pixels."""
    trial = path.with_name(path.name + ".opt.png")
    try:
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", "-out", str(trial), str(path)], check=True)
        before, after = path.stat().st_size, trial.stat().st_size
        if after >= before or pixels(trial) != pixels(path):
            return 0
        trial.replace(path)
        return before - after
    finally:
        trial.unlink(missing_ok=True)


def recompress_pngs(stage: Path) -> None:
    files = sorted(stage.rglob("*.png"))
    before = sum(f.stat().st_size for f in files)
    with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        saved = sum(pool.map(recompress_png, files))
    print(f"stage: {len(files)} PNGs: {before} -> {before - saved} bytes", file=sys.stderr)


def left_out_art(data: Path, without_atlas: bool) -> set:
    """Data paths of the art the core package does without."""
    index_path = data / ATLAS_INDEX
    if without_atlas or not index_path.is_file():
        return {ATLAS}
    from PIL import Image

    index = json.loads(index_path.read_text(encoding="utf-8"))
    pages = {page["path"] for page in index["pages"]}
    missing = sorted(p for p in pages if not (data / p).is_file())
    if missing:
        raise SystemExit(f"stage: the atlas index names pages that are not there: {', '.join(missing)}")
    # Only what the index places is drawn from a page (an image whose size
    # changed since would be drawn from its own file, so it stays).
    placed = set()
    for path, image in index["images"].items():
        file = data / path
        if file.is_file():
            with Image.open(file) as picture:
                if list(picture.size) == list(image["size"]):
                    placed.add(path)
    return placed


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", type=Path, required=True, help="the generated data folder")
    ap.add_argument("--stage", type=Path, required=True, help="where the core package's files go")
    ap.add_argument("--music-out", type=Path, required=True, help="the site folder; tracks go to data/ in it")
    ap.add_argument("--without-atlas", action="store_true", help="every image from its own file, no atlas pages")
    args = ap.parse_args()
    data, stage = args.data, args.stage
    left_out = left_out_art(data, args.without_atlas)
    stage.mkdir(parents=True, exist_ok=True)

    tracks = sorted(p for p in (data / "beats").rglob("*.mp3"))
    tracks += [data / s for s in LATE_SOUNDS if (data / s).is_file()]
    late = set(tracks)
    for item in sorted(data.iterdir()):
        if item.name in ("fonts", "beats"):
            continue
        if item.is_dir():
            shutil.copytree(
                item,
                stage / item.name,
                ignore=lambda d, names: [
                    n for n in names if Path(d) / n in late or (Path(d) / n).relative_to(data).as_posix() in left_out
                ],
            )
        else:
            shutil.copy2(item, stage / item.name)
    for f in sorted((data / "beats").rglob("*")):
        if f.is_file() and f.suffix.lower() != ".mp3":
            (stage / f.relative_to(data)).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(f, stage / f.relative_to(data))
    for t in tracks:
        out = args.music_out / "data" / t.relative_to(data)
        out.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(t, out)

    manifest = track_manifest.manifest_for(data, tracks)
    (stage / track_manifest.MANIFEST_NAME).write_text(json.dumps(manifest, indent=1) + "\n", encoding="utf-8")
    stage_fonts(data, stage, used_characters(data))
    recompress_pngs(stage)
    if ATLAS not in left_out:
        print(f"stage: {len(left_out)} images drawn from the atlas pages, not shipped on their own", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
