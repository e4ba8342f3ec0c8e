"""Turns the cues of a composition into the three charts (easy, medium, hard).

A chart note is [position in ticks, length as a note value]: 16 is a short
platform, 8/4/2/1 a long one held for 16 / length ticks. Every note sits on a
cue, that is on a sound of the track the player hears start; how many notes
a section gets follows how full the music is there.
"""
import math
import random

LONG_LENGTH = {2: 8, 4: 4, 8: 2, 16: 1}  # hold ticks -> note value

# Per difficulty: grid in ticks, smallest gap, hold lengths in ticks (longest
# first) and the share of notes that are holds, the least ticks between two
# holds, longest run at the smallest gap, longest run in one lane, how far
# above its section's density a two-second stretch may go, and how much a
# cue between the eighths is preferred.
LEVELS = {
    "ez": dict(grid=4, gap=4, holds=(8,), hold_share=0.06, hold_spacing=48, run=99, same=3,
               spread=1.3),
    "md": dict(grid=2, gap=2, holds=(8, 4), hold_share=0.12, hold_spacing=24, run=4, same=4,
               spread=1.35),
    "hd": dict(grid=1, gap=1, holds=(16, 8, 4), hold_share=0.1, hold_spacing=16, run=8, same=5,
               spread=1.7, sixteenths=0.8),
    # The tutorial's chart: easy, with a few more long notes since the tutorial teaches them.
    "tut": dict(grid=4, gap=4, holds=(8,), hold_share=0.12, hold_spacing=48, run=99, same=3,
                spread=1.3),
}

# Notes per beat of each world's first and eighth track (in menu order), the
# tracks between on a straight line: each list gets harder as it goes, and
# hell is harder than vanilla at every step, beat for beat.
RAMP = {
    "vanilla": {"ez": (0.42, 0.52), "md": (0.62, 0.74), "hd": (0.8, 0.9)},
    "hell": {"ez": (0.42, 0.48), "md": (0.7, 0.78), "hd": (0.92, 0.98)},
    "tutorial": {"tut": (0.44, 0.44), "md": (0.8, 0.8), "hd": (1.1, 1.1)},
}

# How full a section is against the track's average: quiet verses, full
# choruses.
SECTION_WEIGHT = {"intro": 0.6, "verse": 0.8, "pre": 0.95, "chorus": 1.3, "drop": 1.3,
                  "break": 0.55, "bridge": 0.85, "solo": 1.25, "breakdown": 0.9, "outro": 0.7,
                  "end": 0.5}

# Sounds that go on after their start, so a hold on them is heard.
SUSTAINED = ("lead", "pad", "riff", "bass", "crash")
LOUD_SECTIONS = ("chorus", "drop", "solo")


def per_beat(world, index, level, count=8):
    lo, hi = RAMP[world][level]
    return lo + (hi - lo) * index / max(1, count - 1)


def hold_ticks(length):
    return 1 if length == 16 else 16 // length


class Chart:
    def __init__(self, level):
        self.level = level
        self.cfg = dict(LEVELS[level])
        self.notes = []  # [tick, length, cue]

    def span(self, tick, length):
        gap = self.cfg["gap"]
        if length == 16:
            return tick, tick + gap
        return tick, tick + hold_ticks(length) + gap

    def fits(self, tick, length):
        a0, a1 = self.span(tick, length)
        for t, ln, _ in self.notes:
            b0, b1 = self.span(t, ln)
            if a0 < b1 and b0 < a1:
                return False
        return True

    def dense_ok(self, tick, window, cap):
        """No stretch of `window` ticks holds more than `cap` notes, so the
        notes of a section spread over it instead of crowding together."""
        ticks = sorted([t for t, _, _ in self.notes] + [tick])
        i = ticks.index(tick)
        for start in range(max(0, i - cap), i + 1):
            end = start + cap
            if end < len(ticks) and ticks[end] - ticks[start] < window:
                return False
        return True

    def runs_ok(self, tick):
        """Keeps runs at the smallest gap to the level's longest run."""
        gap = self.cfg["gap"]
        ticks = sorted([t for t, _, _ in self.notes] + [tick])
        run = 1
        for a, b in zip(ticks, ticks[1:]):
            run = run + 1 if b - a == gap else 1
            if run > self.cfg["run"]:
                return False
        return True


class _Span:
    def __init__(self, start, end, kind):
        self.start, self.end, self.kind = start, end, kind
        self.weight = SECTION_WEIGHT.get(kind, 1.0)
        self.target = 0
        self.count = 0


def make_chart(cues, level, bpm, density, sections, seed, forced=()):
    """The chart of one level. cues: the sounds a note may sit on (already
    only those heard as onsets); density: notes per beat over the whole
    track; sections: [(start tick, end tick, kind)] covering the charted
    ticks. Returns [lane0, lane1] and the chart's notes."""
    chart = Chart(level)
    cfg = chart.cfg
    rng = random.Random(f"{seed}-{level}")
    spans = [_Span(a, b, k) for a, b, k in sections]
    total_beats = sum(sp.end - sp.start for sp in spans) / 4.0
    total = int(round(density * total_beats))
    weighted = sum(sp.weight * (sp.end - sp.start) for sp in spans)
    for sp in spans:
        sp.target = total * sp.weight * (sp.end - sp.start) / weighted

    def span_of(tick):
        for sp in spans:
            if sp.start <= tick < sp.end:
                return sp
        return spans[-1]

    window = int(round(2.0 * bpm * 4 / 60.0))  # two seconds in ticks

    def cap(sp, loose=1.0):
        return max(2, math.ceil(density * sp.weight * window / 4.0 * cfg["spread"] * loose))

    def add(tick, length, cue):
        chart.notes.append([tick, length, cue])
        span_of(tick).count += 1

    for tick, length in forced:
        add(tick, length, None)
    taken = set(t for t, _, _ in chart.notes)
    pool = [c for c in cues if c.tick % cfg["grid"] == 0]
    # Hard likes the heard sounds between the eighths: they make its runs.
    offbeat = cfg.get("sixteenths", 0.0)
    jitter = {id(c): rng.random() * 0.6 + (offbeat if c.tick % 2 else 0.0) for c in pool}

    def ok(c, length, sp, limit, loose=1.0):
        if c.tick in taken or sp.count >= limit:
            return False
        if not chart.fits(c.tick, length):
            return False
        if cfg["run"] < 99 and not chart.runs_ok(c.tick):
            return False
        return chart.dense_ok(c.tick, window, cap(sp, loose))

    # Holds first, on the longest sounds of the loudest sections, spaced out.
    holds = []
    wanted = int(round(cfg["hold_share"] * total))
    shortest = min(cfg["holds"])
    candidates = [c for c in pool if c.kind in SUSTAINED and c.dur > shortest]
    candidates.sort(key=lambda c: (-(c.strength + jitter[id(c)] + min(c.dur, 16) / 8.0
                                     + (1.5 if c.section in LOUD_SECTIONS else 0.0)), c.tick))
    for c in candidates:
        if len(holds) >= wanted:
            break
        if any(abs(c.tick - h) < cfg["hold_spacing"] for h in holds):
            continue
        sp = span_of(c.tick)
        for h in cfg["holds"]:
            if h < c.dur and ok(c, LONG_LENGTH[h], sp, sp.target):
                add(c.tick, LONG_LENGTH[h], c)
                taken.add(c.tick)
                holds.append(c.tick)
                break
    # Then each section's taps up to its share, strongest sounds first; then
    # whatever is still missing wherever it fits, a little over the share,
    # and last further over it in the full sections only, so that a quiet
    # section never ends up fuller than a loud one.
    pool.sort(key=lambda c: (-(c.strength + jitter[id(c)]), c.tick))
    for stretch, loose in ((1.0, 1.0), (1.25, 1.0), (1.6, 1.5)):
        for c in pool:
            if len(chart.notes) >= total:
                break
            sp = span_of(c.tick)
            limit = sp.target * (stretch if sp.weight >= 1.0 or stretch < 1.5 else 1.25)
            if ok(c, 16, sp, limit, loose):
                add(c.tick, 16, c)
                taken.add(c.tick)
    # The first note is soon followed by the next one.
    first = min(t for t, _, _ in chart.notes)
    if not any(first < t <= first + window for t, _, _ in chart.notes):
        for c in pool:
            if first < c.tick <= first + window and ok(c, 16, span_of(c.tick), math.inf):
                add(c.tick, 16, c)
                taken.add(c.tick)
                break
    chart.notes.sort(key=lambda n: n[0])
    return assign_lanes(chart, bpm), chart


def assign_lanes(chart, bpm):
    """Lanes follow the music: a rising melody goes right, a falling one left,
    the kick left and the snare right; quick notes alternate."""
    lanes = [[], []]
    lane = 0
    prev_pitch = None
    prev_tick = None
    same = 0
    fast = 2 if bpm >= 140 else 1
    for tick, length, cue in chart.notes:
        new = lane
        kind = cue.kind if cue else "crash"
        if kind in ("lead", "riff", "bass") and cue.pitch is not None:
            if prev_pitch is not None and cue.pitch > prev_pitch:
                new = 1
            elif prev_pitch is not None and cue.pitch < prev_pitch:
                new = 0
            prev_pitch = cue.pitch
        elif kind == "kick":
            new = 0
        elif kind in ("snare", "tom"):
            new = 1
        else:
            new = 1 - lane
        if prev_tick is not None and tick - prev_tick <= fast:
            new = 1 - lane
        if prev_tick is not None and new == lane:
            same += 1
            if same >= chart.cfg["same"]:
                new = 1 - lane
                same = 0
        else:
            same = 0
        lanes[new].append([tick, length])
        lane = new
        prev_tick = tick + (hold_ticks(length) if length != 16 else 0)
    return lanes
