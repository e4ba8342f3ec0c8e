#!/usr/bin/env python3
"""Builds the game's images, themes, fonts and translation catalogues.

Sources (all in this repository, except the fonts, which come from Debian packages):
  data-src/sprites/**.svg          -> DIR/sprites/**.png        (rasterized with rsvg-convert)
  data-src/resources/*.json        -> DIR/resources/*.json      (themes and styles, checked)
  data-src/fonts/fonts.json        -> DIR/fonts/<name> + fonts.json + README.md
  data-src/translations/*.json     -> DIR/translations/*.json   (checked against CODES.md)

Every output is written to a temporary file and renamed into place, so a reader never sees half a file.
A stamp (DIR/.art_stamp.json) keeps the hash of each output's inputs: only what changed is redone, and a
build with nothing changed only hashes the small sources.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SRC = os.path.join(ROOT, "data-src")
STAMP_NAME = ".art_stamp.json"
LOCALES = ["en_US", "ja_JP", "ru_RU", "zh_CN", "vi_VN"]
# Bumped when the way an output is made changes, so old outputs are redone.
RECIPE_VERSION = "1"


class BuildError(Exception):
    pass


def sha256_bytes(data):
    return hashlib.sha256(data).hexdigest()


def sha256_file(path):
    with open(path, "rb") as f:
        return sha256_bytes(f.read())


def atomic_write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".tmp-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def atomic_copy(src, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".tmp-")
    os.close(fd)
    try:
        shutil.copyfile(src, tmp)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def rasterize(svg, png):
    """Renders one SVG at its own pixel size into png, atomically."""
    os.makedirs(os.path.dirname(png), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(png), prefix=".tmp-", suffix=".png")
    os.close(fd)
    try:
        result = subprocess.run(["rsvg-convert", "--format=png", "--output", tmp, svg],
                                capture_output=True, text=True)
        if result.returncode != 0 or os.path.getsize(tmp) == 0:
            raise BuildError(f"rsvg-convert failed on {os.path.relpath(svg, ROOT)}: {result.stderr.strip()}")
        os.replace(tmp, png)
    finally:
        if os.path.exists(tmp):
            os.unlink(tmp)


# Each job: (output path relative to DIR, input key, function that makes it).
def sprite_jobs(out):
    jobs = []
    base = os.path.join(SRC, "sprites")
    for folder, _, files in os.walk(base):
        for name in sorted(files):
            if not name.endswith(".svg"):
                continue
            svg = os.path.join(folder, name)
            rel = os.path.relpath(svg, base)[:-4] + ".png"
            target = os.path.join("sprites", rel)
            key = sha256_file(svg)
            jobs.append((target, key, lambda s=svg, t=os.path.join(out, target): rasterize(s, t)))
    return jobs


def sprite_paths():
    base = os.path.join(SRC, "sprites")
    found = set()
    for folder, _, files in os.walk(base):
        for name in files:
            if name.endswith(".svg"):
                found.add("sprites/" + os.path.relpath(os.path.join(folder, name), base)[:-4] + ".png")
    return found


COLOR_RE = re.compile(r"^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$")


def check_stylebox(box, where, sprites):
    kind = box.get("type")
    if kind == "flat":
        for field in ("bg_color", "border_color", "shadow_color"):
            if field in box and not COLOR_RE.match(box[field]):
                raise BuildError(f"{where}: {field} is not a colour: {box[field]}")
        margin = box.get("content_margin", [0, 0, 0, 0])
        if len(margin) != 4:
            raise BuildError(f"{where}: content_margin needs four numbers")
    elif kind == "texture":
        if box.get("texture") not in sprites:
            raise BuildError(f"{where}: texture {box.get('texture')} is not made by the build")
        if len(box.get("margin", [0, 0, 0, 0])) != 4:
            raise BuildError(f"{where}: margin needs four numbers")
    elif kind == "line":
        if not COLOR_RE.match(box.get("color", "")):
            raise BuildError(f"{where}: line colour missing or wrong")
    elif kind != "empty":
        raise BuildError(f"{where}: unknown stylebox type {kind}")


def check_resource(name, data, sprites):
    kind = data.get("type")
    if kind == "theme":
        for key, value in data.get("colors", {}).items():
            if not COLOR_RE.match(value):
                raise BuildError(f"resources/{name}: colour {key} = {value}")
        for key, box in data.get("styleboxes", {}).items():
            check_stylebox(box, f"resources/{name} {key}", sprites)
        for key, icon in data.get("icons", {}).items():
            if icon not in sprites:
                raise BuildError(f"resources/{name}: icon {key} = {icon} is not made by the build")
    elif kind == "stylebox":
        # A single style names its box's kind in stylebox_type, since its own type is "stylebox".
        check_stylebox(dict(data, type=data.get("stylebox_type")), f"resources/{name}", sprites)
    else:
        raise BuildError(f"resources/{name}: type must be theme or stylebox")


def resource_jobs(out):
    jobs = []
    base = os.path.join(SRC, "resources")
    sprites = sprite_paths()
    for name in sorted(os.listdir(base)):
        if not name.endswith(".json"):
            continue
        path = os.path.join(base, name)
        raw = open(path, "rb").read()
        try:
            data = json.loads(raw)
        except json.JSONDecodeError as e:
            raise BuildError(f"data-src/resources/{name}: {e}")
        check_resource(name, data, sprites)
        target = os.path.join("resources", name)
        jobs.append((target, sha256_bytes(raw), lambda r=raw, t=os.path.join(out, target): atomic_write(t, r)))
    return jobs


def font_table():
    return json.load(open(os.path.join(SRC, "fonts", "fonts.json"), encoding="utf-8"))


def fonts_readme(table):
    lines = ["# Fonts", "",
             "The game's font files carry fixed names; the faces inside are free fonts copied from Debian",
             "packages by the build. `fonts.json` gives the face index inside a font collection.", "",
             "| File | Locale | Real font | Debian package | Licence |", "|---|---|---|---|---|"]
    for name, entry in table.items():
        face = f" (face {entry['face_index']})" if entry["source"].endswith(".ttc") else ""
        lines.append(f"| {name} | {entry['locale']} | {entry['family']}{face} | {entry['package']} | {entry['licence']} |")
    lines += ["", "A file's extension does not say its format: KarloCham.otf holds a TrueType font, and the two CJK",
              "names hold the same OpenType collection (.ttc). Font loaders read the format from the file itself.",
              "", "The SIL Open Font License 1.1 lets the fonts be bundled and redistributed with the game; its",
              "full text ships with each package under /usr/share/doc/<package>/copyright.", ""]
    return "\n".join(lines).encode()


def font_jobs(out):
    table = font_table()
    jobs = []
    for name, entry in table.items():
        src = entry["source"]
        if not os.path.exists(src):
            raise BuildError(f"font {name}: {src} is missing; install the Debian package {entry['package']}")
        st = os.stat(src)
        # The system fonts are large: their size and time stand in for their hash.
        key = f"{src}:{st.st_size}:{int(st.st_mtime)}"
        jobs.append((name, key, lambda s=src, t=os.path.join(out, name): atomic_copy(s, t)))
    raw = json.dumps({k: {"source": v["source"], "face_index": v["face_index"], "family": v["family"]}
                      for k, v in table.items()}, indent=2, ensure_ascii=False).encode() + b"\n"
    jobs.append(("fonts/fonts.json", sha256_bytes(raw), lambda t=os.path.join(out, "fonts/fonts.json"): atomic_write(t, raw)))
    readme = fonts_readme(table)
    jobs.append(("fonts/README.md", sha256_bytes(readme), lambda t=os.path.join(out, "fonts/README.md"): atomic_write(t, readme)))
    return jobs


CODE_ROW_RE = re.compile(r"^\|\s*`([A-Z][A-Z0-9_]*)`\s*\|")


def listed_codes():
    codes = []
    for line in open(os.path.join(SRC, "translations", "CODES.md"), encoding="utf-8"):
        m = CODE_ROW_RE.match(line)
        if m and m.group(1) not in codes:
            codes.append(m.group(1))
    return codes


def translation_jobs(out):
    codes = listed_codes()
    jobs = []
    for locale in LOCALES:
        path = os.path.join(SRC, "translations", f"{locale}.json")
        raw = open(path, "rb").read()
        try:
            catalogue = json.loads(raw)
        except json.JSONDecodeError as e:
            raise BuildError(f"data-src/translations/{locale}.json: {e}")
        missing = [c for c in codes if not str(catalogue.get(c, "")).strip()]
        if missing:
            raise BuildError(f"translations/{locale}.json lacks texts for {', '.join(missing)}")
        target = os.path.join("translations", f"{locale}.json")
        jobs.append((target, sha256_bytes(raw), lambda r=raw, t=os.path.join(out, target): atomic_write(t, r)))
    return jobs


def load_stamp(out):
    try:
        return json.load(open(os.path.join(out, STAMP_NAME)))
    except (OSError, json.JSONDecodeError):
        return {}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True, help="packaged data folder")
    parser.add_argument("--force", action="store_true", help="remake every output")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2,
                        help="rasterizers run at once (default: one per CPU; less on a shared machine)")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)

    try:
        jobs = sprite_jobs(out) + resource_jobs(out) + font_jobs(out) + translation_jobs(out)
    except BuildError as e:
        print(f"art: {e}", file=sys.stderr)
        return 1

    old = {} if args.force else load_stamp(out)
    old_outputs = old.get("outputs", {}) if old.get("recipe") == RECIPE_VERSION else {}
    todo = [(t, k, f) for t, k, f in jobs
            if old_outputs.get(t) != k or not os.path.exists(os.path.join(out, t))]

    pending = {t for t, _, _ in todo}
    done = {t: k for t, k, _ in jobs if t not in pending}
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(f): (t, k) for t, k, f in todo}
        for future in concurrent.futures.as_completed(futures):
            target, key = futures[future]
            try:
                future.result()
                done[target] = key
            except (BuildError, OSError) as e:
                failures.append(f"{target}: {e}")

    # Outputs that no source makes any more are removed, so the folder holds what the sources say.
    for stale in set(old_outputs) - {t for t, _, _ in jobs}:
        path = os.path.join(out, stale)
        if os.path.isfile(path):
            os.unlink(path)

    stamp = json.dumps({"recipe": RECIPE_VERSION, "outputs": done}, indent=1, sort_keys=True).encode()
    atomic_write(os.path.join(out, STAMP_NAME), stamp)
    if failures:
        for line in sorted(failures):
            print(f"art: {line}", file=sys.stderr)
        return 1
    if todo:
        print(f"art: made {len(todo)} of {len(jobs)} outputs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
