#!/usr/bin/env python3
"""Generates the game's tracks, beatmap resources and sounds into the packaged
data folder: beats/<pack>/<id>/<file>.mp3 with its _ez/_md/_hd.json resources,
and sounds/<name>.mp3.

Each output has a stamp (a hash of the generator's sources, the tool versions
and its own definition) under DIR/.trackgen; outputs whose stamp matches are
not made again, so a build with nothing changed returns at once. Files are
written to a temporary name and renamed into place.
"""
import argparse
import hashlib
import json
import multiprocessing
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))
DATA_SRC = os.path.join(ROOT, "data-src", "music")

# Scripts here that read the generated data but take no part in making it.
NOT_GENERATORS = ("report.py",)

LEVEL_SUFFIX = {"ez": "_ez", "md": "_md", "hd": "_hd"}


def source_hash():
    h = hashlib.sha256()
    # The tool's own tests and its report make nothing: editing them rebuilds no track.
    files = sorted(
        f for f in os.listdir(HERE) if f.endswith(".py") and not f.startswith("test_") and f not in NOT_GENERATORS
    )
    for f in files:
        h.update(f.encode())
        with open(os.path.join(HERE, f), "rb") as fh:
            h.update(fh.read())
    if os.path.isdir(DATA_SRC):
        for dirpath, _, names in sorted(os.walk(DATA_SRC)):
            for n in sorted(names):
                with open(os.path.join(dirpath, n), "rb") as fh:
                    h.update(n.encode() + fh.read())
    return h.hexdigest()


def write_atomic(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".tmp-")
    with os.fdopen(fd, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())
    os.replace(tmp, path)


def jobs():
    import songs
    import special
    import sounds
    out = [("track", s["path"]) for s in songs.ALL]
    out.append(("track", special.TUTORIAL["path"]))
    out.append(("track", special.TEST["path"]))
    out += [("sound", name) for name in sounds.SOUNDS]
    return out


def report_path(key):
    """Where a track's report (its form, loudness, mono loss and chart
    figures) goes, under the data folder; the content tests read it."""
    return os.path.join(".trackgen", key.replace("/", "_") + ".report.json")


def outputs(kind, key):
    if kind == "sound":
        return [f"sounds/{key}.mp3"]
    return ([key + ".mp3"] + [key + suffix + ".json" for suffix in LEVEL_SUFFIX.values()]
            + [report_path(key)])


def job_stamp(kind, key, base):
    import songs
    import special
    import sounds
    if kind == "sound":
        sheet = sounds.SOUNDS[key]
    else:
        sheet = next((s for s in songs.ALL + [special.TUTORIAL, special.TEST] if s["path"] == key))
    return hashlib.sha256((base + kind + key + json.dumps(sheet, sort_keys=True, default=str))
                          .encode()).hexdigest()


def usable_cpus():
    """How many processors this process may run on: the affinity mask that
    taskset, cgroups or a CI runner set, not the count of the machine's cores."""
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return max(1, os.cpu_count() or 1)


def run_job(args):
    kind, key, out_dir = args
    import make
    t = time.time()
    with tempfile.TemporaryDirectory(prefix="trackgen-") as work:
        if kind == "sound":
            info = make.make_sound(key, out_dir, work)
        else:
            info = make.make_track(key, out_dir, work, os.path.join(out_dir, report_path(key)))
    info["seconds_to_build"] = round(time.time() - t, 1)
    return kind, key, info


def parse_args(argv=None):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="packaged data folder")
    parser.add_argument("--jobs", type=int, default=None,
                        help="workers to start (default: the processors this process may use)")
    parser.add_argument("--force", action="store_true", help="rebuild everything")
    parser.add_argument("--only", action="append", help="build only this track path or sound")
    args = parser.parse_args(argv)
    if args.jobs is None:
        args.jobs = usable_cpus()
    return args


def main():
    args = parse_args()
    out_dir = os.path.abspath(args.out)
    stamp_dir = os.path.join(out_dir, ".trackgen")
    import render
    base = source_hash() + "\n".join(render.tool_versions())
    todo = []
    for kind, key in jobs():
        if args.only and key not in args.only:
            continue
        stamp_path = os.path.join(stamp_dir, key.replace("/", "_") + ".stamp")
        want = job_stamp(kind, key, base)
        fresh = (not args.force and os.path.exists(stamp_path)
                 and open(stamp_path).read().split("\n")[0] == want
                 and all(os.path.exists(os.path.join(out_dir, p)) for p in outputs(kind, key)))
        if not fresh:
            todo.append((kind, key, stamp_path, want))
    if not todo:
        return 0
    t0 = time.time()
    print(f"trackgen: making {len(todo)} tracks and sounds with {args.jobs} workers", flush=True)
    work = [(k, key, out_dir) for k, key, _, _ in todo]
    stamps = {key: (sp, want) for _, key, sp, want in todo}
    failed = False
    with multiprocessing.Pool(max(1, args.jobs)) as pool:
        for kind, key, info in pool.imap_unordered(run_job, work):
            if "error" in info:
                failed = True
                print(f"trackgen: {key}: {info['error']}", file=sys.stderr, flush=True)
                continue
            sp, want = stamps[key]
            write_atomic(sp, want + "\n" + json.dumps(info, sort_keys=True) + "\n")
            print(f"trackgen: {key} ({info['seconds_to_build']} s)", flush=True)
    print(f"trackgen: done in {time.time() - t0:.1f} s", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
