"""Turns the cues of a composition into the three charts (easy, medium, hard).

A chart note is [position in ticks, length as a note value]: 16 is a short
platform, 8/4/2/1 a long one held for 16 / length ticks. Every note sits on a
cue, that is on a sound of the track.
"""
import math
import random

LONG_LENGTH = {2: 8, 4: 4, 8: 2, 16: 1}  # hold ticks -> note value

# Per difficulty: grid in ticks, smallest gap, notes per second, hold choices,
# share of eligible cues made long, longest run at the smallest gap, longest
# run in one lane, and how far above the average a two-second stretch may go.
LEVELS = {
    "ez": dict(grid=4, gap=4, nps=1.0, holds=(), long_share=0.0, run=99, same=3, spread=1.25),
    "md": dict(grid=2, gap=2, nps=2.0, holds=(8, 4), long_share=0.35, run=4, same=4, spread=1.3),
    "hd": dict(grid=1, gap=1, nps=3.6, holds=(16, 8, 4, 2), long_share=0.4, run=8, same=5,
               spread=1.7),
    # The tutorial's chart: easy, with a few long notes since the tutorial teaches them.
    "tut": dict(grid=4, gap=4, nps=0.9, holds=(8,), long_share=0.12, run=99, same=3,
                spread=1.25),
}


def hold_ticks(length):
    return 1 if length == 16 else 16 // length


class Chart:
    def __init__(self, level, bpm):
        self.level = level
        self.cfg = dict(LEVELS[level])
        if bpm > 150 and level == "hd":
            self.cfg["run"] = 4
            self.cfg["nps"] = 4.2
        elif level == "hd" and bpm >= 135:
            self.cfg["nps"] = 4.0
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
        notes spread over the track instead of crowding into the choruses."""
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


def make_chart(cues, level, bpm, seconds, seed, forced=()):
    chart = Chart(level, bpm)
    cfg = chart.cfg
    rng = random.Random(f"{seed}-{level}")
    target = int(cfg["nps"] * seconds)
    window = int(round(2.0 * bpm * 4 / 60.0))  # two seconds in ticks
    cap = max(2, math.ceil(cfg["nps"] * 2 * cfg["spread"]))
    for tick, length in forced:
        chart.notes.append([tick, length, None])
    pool = [c for c in cues if c.tick % cfg["grid"] == 0]
    # Strongest cues first; equal ones in a seeded order.
    pool.sort(key=lambda c: (-(c.strength + rng.random() * 0.6), c.tick))
    seen = set(t for t, _, _ in chart.notes)
    for c in pool:
        if len(chart.notes) >= target:
            break
        if c.tick in seen:
            continue
        length = 16
        if cfg["holds"] and c.dur >= 3 and c.kind in ("lead", "riff", "bass", "crash") \
                and rng.random() < cfg["long_share"] * (1.6 if c.dur >= 8 else 1.0):
            for h in cfg["holds"]:
                if h <= c.dur - 1 and chart.fits(c.tick, LONG_LENGTH[h]):
                    length = LONG_LENGTH[h]
                    break
        if not chart.fits(c.tick, length):
            continue
        if cfg["run"] < 99 and not chart.runs_ok(c.tick):
            continue
        if not chart.dense_ok(c.tick, window, cap):
            continue
        chart.notes.append([c.tick, length, c])
        seen.add(c.tick)
    chart.notes.sort(key=lambda n: n[0])
    return assign_lanes(chart, bpm)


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
