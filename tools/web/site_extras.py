#!/usr/bin/python3
"""Finishes the browser site (run by scripts/web-build): the home-screen icons
drawn from the game's own cat art, the web app manifest, and the service
worker's list of files with a version that changes whenever any file does
(so an installed game updates itself on the next visit)."""

import argparse
import hashlib
import json
import sys
from pathlib import Path

from PIL import Image, ImageDraw

THEME = "#2b1d3a"
BACKGROUND = (255, 214, 153, 255)


def cat_icon(sprites: Path, size: int) -> Image.Image:
    """The cat's head (ears, head, happy face) on a warm rounded square,
    inside the middle 80 % so a round home-screen mask keeps it whole."""
    icon = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    ImageDraw.Draw(icon).rounded_rectangle((0, 0, size - 1, size - 1), radius=size // 5, fill=BACKGROUND)
    cat = sprites / "cat"
    head = Image.open(cat / "head.png").convert("RGBA")
    face = Image.open(cat / "face_happy.png").convert("RGBA")
    ears = [Image.open(cat / n).convert("RGBA") for n in ("ear_left.png", "ear_right.png")]
    # One canvas in the art's own pixels: ears above the head's top corners.
    w = head.width + ears[0].width // 2 + ears[1].width // 2
    h = head.height + max(e.height for e in ears) // 2
    art = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    hx, hy = (w - head.width) // 2, h - head.height
    art.alpha_composite(ears[0], (max(0, hx - ears[0].width // 4), 0))
    art.alpha_composite(ears[1], (min(w - ears[1].width, hx + head.width - 3 * ears[1].width // 4), 0))
    art.alpha_composite(head, (hx, hy))
    art.alpha_composite(face, (hx + (head.width - face.width) // 2, hy + (head.height - face.height) // 2))
    scale = 0.8 * size / max(art.width, art.height)
    art = art.resize((max(1, round(art.width * scale)), max(1, round(art.height * scale))), Image.LANCZOS)
    icon.alpha_composite(art, ((size - art.width) // 2, (size - art.height) // 2))
    return icon


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--site", type=Path, required=True)
    ap.add_argument("--sprites", type=Path, required=True)
    args = ap.parse_args()
    site = args.site
    (site / "icons").mkdir(exist_ok=True)
    for size in (192, 512):
        cat_icon(args.sprites, size).save(site / "icons" / f"icon-{size}.png")

    manifest = {
        "name": "Tumblepaw",
        "short_name": "Tumblepaw",
        "description": "A two-lane rhythm game: tap the lanes as the platforms land on the beat.",
        "start_url": "./index.html",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#000000",
        "theme_color": THEME,
        "icons": [
            {"src": "icons/icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any maskable"},
            {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any maskable"},
        ],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n", encoding="utf-8")

    # The service worker caches every file of the site; its version is the
    # digest of them all.
    template = (site / "service_worker.js").read_text(encoding="utf-8")
    files = sorted(p for p in site.rglob("*") if p.is_file() and p.name != "service_worker.js")
    digest = hashlib.sha256()
    for p in files:
        digest.update(str(p.relative_to(site)).encode())
        digest.update(hashlib.sha256(p.read_bytes()).digest())
    core = [str(p.relative_to(site)) for p in files if not str(p.relative_to(site)).startswith("data/")]
    # The menu's music is the vanilla tracks and the first Play opens the
    # tutorial (its track, and its background music among the sounds): those
    # come first.
    order = {"vanilla": 0, "tutorial": 1, "sounds": 1, "hell": 2}

    def group(rel: str) -> str:  # data/beats/<pack>/..., data/sounds/<file>
        parts = rel.split("/")
        return parts[2] if parts[1] == "beats" and len(parts) > 3 else parts[1]

    music = sorted(
        (str(p.relative_to(site)) for p in files if str(p.relative_to(site)).startswith("data/")),
        key=lambda rel: (order.get(group(rel), 3), rel))
    text = template.replace("__VERSION__", digest.hexdigest()[:16])
    text = text.replace("__CORE_FILES__", json.dumps(["./"] + core))
    text = text.replace("__MUSIC_FILES__", json.dumps(music))
    (site / "service_worker.js").write_text(text, encoding="utf-8")
    # The page fetches the tracks in the background, in this order.
    (site / "music.json").write_text(json.dumps(music) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
