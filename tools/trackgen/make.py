"""Makes one track (audio and its three beatmap resources) or one sound."""
import json
import os
import sys
import traceback

import analysis
import charts
import compose as compose_mod
import mp3decode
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


# A note keeps its cue only if the decoded track has an onset this close; the
# content tests allow 30 ms, the build keeps a margin under it.
ONSET_TOLERANCE_S = 0.025
LEVELS = ("ez", "md", "hd")


def world_of(sheet):
    """(world, index in its menu list) of a track."""
    for world, sheets in (("vanilla", songs.VANILLA), ("hell", songs.HELL)):
        if sheet in sheets:
            return world, sheets.index(sheet)
    return "tutorial", 0


def compose(key):
    sheet = _sheet(key)
    if key == special.TEST["path"]:
        return special.TestSong(sheet).compose()
    if key == special.TUTORIAL["path"]:
        return special.TutorialSong(sheet).compose()
    return compose_mod.Song(sheet).compose()


def make_charts(key, song, heard):
    """The three charts {level: [lane0, lane1]} of a composition, on the cues
    that `heard` (tick -> bool) keeps, and their figures."""
    sheet = _sheet(key)
    if key == special.TEST["path"]:
        chart = song.chart()
        return {lv: chart for lv in LEVELS}, {}
    last = song.total_ticks - compose_mod.BAR
    cues = [c for c in song.cues if heard(c.tick)]
    world, index = world_of(sheet)
    out, figures = {}, {}
    for level in LEVELS:
        if key == special.TUTORIAL["path"]:
            # The song's notes start a beat after the opening's last one.
            start = special.TUTORIAL_OPENING[-1][0] + 4
            chart_level = "tut" if level == "ez" else level
            lanes, chart = charts.make_chart(
                [c for c in cues if c.tick > start], chart_level, song.bpm,
                charts.per_beat(world, index, chart_level), song.spans(start), sheet["seed"],
                forced=[(last, 16)])
            opening = [[], []]
            for tick, lane, length in special.TUTORIAL_OPENING:
                opening[lane].append([tick, length])
            lanes = [opening[0] + lanes[0], opening[1] + lanes[1]]
        else:
            density = charts.per_beat(world, index, level)
            lanes, chart = charts.make_chart(cues, level, song.bpm, density, song.spans(),
                                             sheet["seed"], forced=[(0, 16), (last, 16)])
            # Exactly the ramp's number: a track short of heard sounds fails
            # the build rather than break its world's ramp.
            wanted = int(round(density * song.total_ticks / 4.0))
            if len(chart.notes) < wanted:
                raise RuntimeError(f"{level}: only {len(chart.notes)} of {wanted} notes found "
                                   "a heard sound")
        out[level] = lanes
    return out, figures


def resource(sheet, song, lanes):
    return {"bpm": sheet["bpm"], "offset": 0, "notelines": 2, "measures": song.total_bars,
            "map": lanes, "artist": sheet["artist"], "track_name": sheet["name"]}


def mastering_eq(sheet):
    """Vanilla is meant to sound bright: a little less boom, more presence.
    Hell keeps its weight but leaves room above 150 Hz for the bass notes."""
    if sheet.get("style") == "hell":
        return ["bass", "-3", "90", "equalizer", "2500", "1.2q", "+2"]
    return ["bass", "-4", "110", "treble", "+9", "2500"]


def chart_figures(lanes, tl, beats, onset_times, sections):
    notes = sorted((n[0], n[1]) for lane in lanes for n in lane)
    seconds = beats * 4 * tl
    holds = [hold_ticks for _, ln in notes if ln != 16 for hold_ticks in [16 // ln]]
    heard = sum(1 for t, _ in notes if analysis.nearest_gap(onset_times, t * tl) <= 0.03)
    per_kind = {}
    for a, b, kind in sections:
        n = sum(1 for t, _ in notes if a <= t < b)
        k = per_kind.setdefault(kind, [0, 0])
        k[0] += n
        k[1] += (b - a) / 4.0
    return dict(notes=len(notes), per_second=round(len(notes) / seconds, 3),
                per_beat=round(len(notes) / beats, 3), longs=len(holds),
                hold_ticks=sorted(holds)[len(holds) // 2] if holds else 0,
                onset_share=round(heard / max(1, len(notes)), 4),
                per_beat_by_section={k: round(v[0] / v[1], 3) for k, v in per_kind.items()})


def make_track(key, out_dir, work, report_path=None):
    try:
        sheet = _sheet(key)
        song = compose(key)
        tl = song.tick_seconds()
        length = song.total_ticks * tl + TAIL_SECONDS
        wav = render.render_midi(list(song.parts.values()), song.bpm, work, "track")
        # Every chart's first note is at tick 0 (the crash that starts the track).
        figures = render.master(wav, os.path.join(work, "trk.mp3"), work, "track",
                                render.LEAD_IN_BEATS * 60.0 / song.bpm, 0.0, length,
                                fade_s=2.0, eq=mastering_eq(sheet))
        if abs(figures["first_onset_error_ms"]) > 1.0:
            return {"error": f"first cue off by {figures['first_onset_error_ms']} ms"}
        rate, ch, pcm = mp3decode.decode(os.path.join(work, "trk.mp3"))
        heard_at = analysis.onsets(rate, ch, pcm, work)
        levels, _ = make_charts(
            key, song, lambda tick: analysis.nearest_gap(heard_at, tick * tl) <= ONSET_TOLERANCE_S)
        resources = {lv: resource(sheet, song, lanes) for lv, lanes in levels.items()}
        problems = beatmap_lint.lint_set({lv: r for lv, r in resources.items()}, key)
        if problems:
            return {"error": "; ".join(problems)}
        for lv, r in resources.items():
            _write_atomic(os.path.join(out_dir, key + charts_suffix(lv) + ".json"),
                          json.dumps(r, separators=(",", ":")) + "\n")
        final = os.path.join(work, "decoded.wav")
        render.run(["sox", os.path.join(work, "trk.mp3"), final])
        spans = song.spans()
        beats = song.total_ticks / 4.0
        report = dict(name=sheet["name"], artist=sheet["artist"], bpm=sheet["bpm"],
                      key=" ".join(sheet.get("key", ("C", "major"))),
                      form=[k for _, _, k in spans if k != "end"],
                      sections=[[a, b, k] for a, b, k in spans],
                      seconds=round(figures["frames"] / figures["rate"], 2),
                      lufs=round(analysis.integrated_loudness(final), 2),
                      mono_loss_db=figures["mono_loss_db"], low_share=figures["low_share"],
                      presence_share=figures["presence_share"], peak_db=figures["peak_db"],
                      onsets=len(heard_at),
                      levels={lv: chart_figures(levels[lv], tl, beats, heard_at, spans)
                              for lv in LEVELS})
        os.remove(final)
        _copy(os.path.join(work, "trk.mp3"), os.path.join(out_dir, key + ".mp3"))
        if report_path:
            _write_atomic(report_path, json.dumps(report, indent=1, sort_keys=True) + "\n")
        figures.update(name=sheet["name"], artist=sheet["artist"], bpm=sheet["bpm"],
                       notes={lv: v["notes"] for lv, v in report["levels"].items()},
                       longs={lv: v["longs"] for lv, v in report["levels"].items()},
                       lufs=report["lufs"])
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
