#!/usr/bin/env python3
"""Checks beatmap resources (the JSON files beside each track).

A resource is a JSON object with the fields bpm, offset, notelines, measures
(whole numbers), map (an array of lanes, at least two; each lane an array of
notes [position, length]) and the texts artist and track_name. A position is a
whole number of ticks, not negative; a length is a whole number from 1 to 16
(16 a short platform, any other a long one held for 16 // length ticks). The
notes of a lane are in time order, and no note starts while a long note is
held, since a press on another platform ends the hold. The medium and hard
resources of a track have the easy one's bpm.

Warnings (printed with "warning:", not failing the run) name what the game
plays otherwise than the map seems to say: a length of 9 to 15 is a long
platform held for a single tick (16 // length is 1), not a short one; and
notes less than one fixed update (1/60 s) apart reach the game in separate
updates, since at most one platform spawns per update.

Usage:
  beatmap_lint.py FILE.json...      check these resources
  beatmap_lint.py --data-dir DIR    check every resource under DIR/beats, and
                                    that each track has its three resources
Prints one line per problem ("file: where: what") and exits with 1 if any.
"""
import json
import os
import sys

FIELDS = [("bpm", int), ("offset", int), ("notelines", int), ("measures", int), ("map", list),
          ("artist", str), ("track_name", str)]
LEVELS = ("_ez", "_md", "_hd")


def _is(value, kind):
    if kind is int:
        return isinstance(value, int) and not isinstance(value, bool)
    return isinstance(value, kind)


def hold_ticks(length):
    return 1 if length == 16 else 16 // length


def lint_resource(res):
    """Problems of one resource, as "where: what" texts."""
    problems = []
    if not isinstance(res, dict):
        return ["top level: not a JSON object"]
    for name, kind in FIELDS:
        if name not in res:
            problems.append(f"field {name}: missing")
        elif not _is(res[name], kind):
            problems.append(f"field {name}: is {type(res[name]).__name__}, should be "
                            f"{'a whole number' if kind is int else kind.__name__}")
    if _is(res.get("bpm"), int) and res["bpm"] <= 0:
        problems.append(f"field bpm: {res['bpm']} is not a tempo")
    lanes = res.get("map")
    if not isinstance(lanes, list):
        return problems
    if len(lanes) < 2:
        problems.append(f"map: has {len(lanes)} lane(s), needs at least 2")
    notes = []  # (position, hold, lane, index) of the valid notes of lanes 0 and 1
    for li, lane in enumerate(lanes[:2]):
        if not isinstance(lane, list):
            problems.append(f"lane {li}: not an array")
            continue
        prev = None
        for ni, note in enumerate(lane):
            where = f"lane {li} note {ni}"
            if not isinstance(note, list) or len(note) < 2:
                problems.append(f"{where}: not an array [position, length]")
                continue
            pos, length = note[0], note[1]
            ok = True
            if not _is(pos, int) or pos < 0:
                problems.append(f"{where}: position {pos!r} is not a whole number >= 0")
                ok = False
            if not _is(length, int) or not 1 <= length <= 16:
                problems.append(f"{where}: length {length!r} is not a whole number from 1 to 16")
                ok = False
            if not ok:
                continue
            where = f"lane {li} note {ni} (position {pos})"
            if prev is not None and pos < prev:
                problems.append(f"{where}: comes before the previous note of the lane "
                                f"(position {prev}); a lane must be in time order")
            elif prev is not None and pos == prev:
                problems.append(f"{where}: a second note at the same position in this lane")
            prev = pos
            notes.append((pos, hold_ticks(length) if length != 16 else 0, li, ni))
    if not notes and isinstance(lanes, list) and len(lanes) >= 2:
        problems.append("map: no notes; a level needs at least one")
    notes.sort()
    for i, (pos, hold, li, ni) in enumerate(notes):
        if not hold:
            continue
        for pos2, _, li2, ni2 in notes:
            if (li2, ni2) != (li, ni) and pos <= pos2 < pos + hold:
                problems.append(f"lane {li2} note {ni2} (position {pos2}): lies inside the hold "
                                f"of lane {li} note {ni} (positions {pos} to {pos + hold})")
    return problems


# The game's fixed update, in seconds.
FIXED_STEP = 1 / 60


def warnings_of(res):
    """What the game plays otherwise than a well-formed resource seems to
    say, as "where: what" texts."""
    warnings = []
    if not isinstance(res, dict) or not _is(res.get("bpm"), int) or res["bpm"] <= 0:
        return warnings
    tick = 60 / (res["bpm"] * 4)
    positions = []
    for li, lane in enumerate(res.get("map", [])[:2] if isinstance(res.get("map"), list) else []):
        for ni, note in enumerate(lane if isinstance(lane, list) else []):
            if not isinstance(note, list) or len(note) < 2 or not _is(note[0], int) or not _is(note[1], int):
                continue
            pos, length = note[0], note[1]
            positions.append(pos)
            if 9 <= length <= 15:
                warnings.append(f"lane {li} note {ni} (position {pos}): length {length} is a long platform "
                                f"held for one tick (16 // {length} = 1), not a short one")
    positions.sort()
    for a, b in zip(positions, positions[1:]):
        if (b - a) * tick < FIXED_STEP:
            warnings.append(f"positions {a} and {b}: {(b - a) * tick * 1000:.1f} ms apart, less than one "
                            f"fixed update; the second platform spawns an update later")
    return warnings


def lint_set(resources, where=""):
    """Problems of a track's resources {"ez"|"md"|"hd": resource}, each
    prefixed with its level and `where`."""
    problems = []
    for level, res in resources.items():
        problems += [f"{where}_{level}: {p}" for p in lint_resource(res)]
    easy = resources.get("ez")
    if isinstance(easy, dict):
        for level in ("md", "hd"):
            other = resources.get(level)
            if isinstance(other, dict) and other.get("bpm") != easy.get("bpm"):
                problems.append(f"{where}_{level}: field bpm: {other.get('bpm')!r} differs from "
                                f"the easy resource's {easy.get('bpm')!r}")
    return problems


# The game refuses a document nested deeper than this (arrays and objects,
# the outermost counting as one); Python's own parser would die of recursion
# on one nested some thousands deep.
MAX_DEPTH = 64


def nesting_depth(text):
    """How deep the arrays and objects of a JSON text nest (brackets inside
    strings do not count), without parsing it."""
    depth = deepest = 0
    in_string = escaped = False
    for c in text:
        if in_string:
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c in "[{":
            depth += 1
            deepest = max(deepest, depth)
        elif c in "]}":
            depth -= 1
    return deepest


def _load(path):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except (OSError, ValueError) as exc:
        return None, f"cannot read: {exc}"
    if nesting_depth(text) > MAX_DEPTH:
        return None, f"cannot read: is nested more than {MAX_DEPTH} levels deep"
    try:
        return json.loads(text), None
    except ValueError as exc:
        return None, f"cannot read: {exc}"


def lint_files(paths, warnings=None):
    problems = []
    for path in paths:
        res, err = _load(path)
        problems += [f"{path}: {err}"] if err else [f"{path}: {p}" for p in lint_resource(res)]
        if warnings is not None and not err:
            warnings += [f"{path}: warning: {w}" for w in warnings_of(res)]
    return problems


def lint_data_dir(data_dir):
    """Every track (an .mp3 under beats/) with its three resources."""
    problems = []
    beats = os.path.join(data_dir, "beats")
    tracks = []
    for dirpath, _, names in os.walk(beats):
        tracks += [os.path.join(dirpath, n[:-4]) for n in names if n.endswith(".mp3")]
    if not tracks:
        return [f"{beats}: no tracks found"]
    for base in sorted(tracks):
        resources = {}
        for suffix in LEVELS:
            path = base + suffix + ".json"
            if not os.path.exists(path):
                problems.append(f"{path}: missing")
                continue
            res, err = _load(path)
            if err:
                problems.append(f"{path}: {err}")
            else:
                resources[suffix[1:]] = res
        problems += lint_set(resources, os.path.relpath(base, data_dir))
    return problems


def main(argv):
    warnings = []
    if len(argv) >= 2 and argv[0] == "--data-dir":
        problems = lint_data_dir(argv[1])
    elif argv and not argv[0].startswith("-"):
        problems = lint_files(argv, warnings)
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for p in problems + warnings:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
