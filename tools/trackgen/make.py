"""Makes one track (audio and its three beatmap resources) or one sound."""
import json
import os
import sys
import traceback

import charts
import compose
import render
import songs
import special
import sounds

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "beatmap_lint"))
import beatmap_lint  # noqa: E402

TAIL_SECONDS = 3.0


def _write_atomic(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)
    os.replace(tmp, path)


def _sheet(key):
    for s in songs.ALL + [special.TUTORIAL, special.TEST]:
        if s["path"] == key:
            return s
    raise KeyError(key)


def compose_track(key):
    """The composition and its three charts {level: [lane0, lane1]}."""
    sheet = _sheet(key)
    if key == special.TEST["path"]:
        song = special.TestSong(sheet).compose()
        chart = song.chart()
        return song, {lv: chart for lv in ("ez", "md", "hd")}
    if key == special.TUTORIAL["path"]:
        song = special.TutorialSong(sheet).compose()
    else:
        song = compose.Song(sheet).compose()
    tl = song.tick_seconds()
    last = song.total_ticks - compose.BAR
    seconds = last * tl
    out = {}
    for level in ("ez", "md", "hd"):
        if key == special.TUTORIAL["path"]:
            start = special.TUTORIAL_OPENING[-1][0]
            cues = [c for c in song.cues if c.tick > start + 4]
            lanes = charts.make_chart(cues, "tut" if level == "ez" else level, song.bpm,
                                      seconds - start * tl, sheet["seed"], forced=[(last, 16)])
            opening = [[], []]
            for tick, lane, length in special.TUTORIAL_OPENING:
                opening[lane].append([tick, length])
            lanes = [opening[0] + lanes[0], opening[1] + lanes[1]]
        else:
            lanes = charts.make_chart(song.cues, level, song.bpm, seconds, sheet["seed"],
                                      forced=[(0, 16), (last, 16)])
        out[level] = lanes
    return song, out


def resource(sheet, song, lanes):
    return {"bpm": sheet["bpm"], "offset": 0, "notelines": 2, "measures": song.total_bars,
            "map": lanes, "artist": sheet["artist"], "track_name": sheet["name"]}


def make_track(key, out_dir, work):
    try:
        sheet = _sheet(key)
        song, levels = compose_track(key)
        tl = song.tick_seconds()
        resources = {lv: resource(sheet, song, lanes) for lv, lanes in levels.items()}
        problems = beatmap_lint.lint_set({lv: r for lv, r in resources.items()}, key)
        if problems:
            return {"error": "; ".join(problems)}
        length = song.total_ticks * tl + TAIL_SECONDS
        wav = render.render_midi(list(song.parts.values()), song.bpm, work, "track")
        first_tick = min(min(l[0][0] for l in r["map"] if l) for r in resources.values())
        figures = render.master(wav, os.path.join(work, "trk.mp3"), work, "track",
                                render.LEAD_IN_BEATS * 60.0 / song.bpm, first_tick * tl, length,
                                fade_s=2.0)
        if abs(figures["first_onset_error_ms"]) > 1.0:
            return {"error": f"first cue off by {figures['first_onset_error_ms']} ms"}
        for lv, r in resources.items():
            _write_atomic(os.path.join(out_dir, key + charts_suffix(lv) + ".json"),
                          json.dumps(r, separators=(",", ":")) + "\n")
        _copy(os.path.join(work, "trk.mp3"), os.path.join(out_dir, key + ".mp3"))
        figures.update(name=sheet["name"], artist=sheet["artist"], bpm=sheet["bpm"],
                       seconds=round(figures["frames"] / figures["rate"], 2),
                       notes={lv: sum(len(l) for l in r["map"]) for lv, r in resources.items()},
                       longs={lv: sum(1 for l in r["map"] for n in l if n[1] != 16)
                              for lv, r in resources.items()})
        return figures
    except Exception as exc:  # reported by the build, which then fails
        return {"error": f"{exc}\n{traceback.format_exc()}"}


def charts_suffix(level):
    return {"ez": "_ez", "md": "_md", "hd": "_hd"}[level]


def _copy(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    tmp = dst + ".tmp"
    with open(src, "rb") as f, open(tmp, "wb") as g:
        g.write(f.read())
    os.replace(tmp, dst)


def make_sound(name, out_dir, work):
    try:
        return sounds.make(name, out_dir, work)
    except Exception as exc:
        return {"error": f"{exc}\n{traceback.format_exc()}"}
