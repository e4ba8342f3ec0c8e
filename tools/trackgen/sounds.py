"""The level's sounds and the tutorial's waiting music, composed as note
events and rendered like the tracks. Output: sounds/<name>.mp3."""
import os
import shutil

import render
from compose import BAR, Part
from theory import Chord, Key

# name -> a short description; it also feeds the build stamp of the sound.
SOUNDS = {
    "hit": dict(what="a bright wooden tick with a marimba ping", seconds=0.35),
    "fail": dict(what="a dull drop with a falling synth bass", seconds=0.6),
    "lose": dict(what="a falling four-note trombone phrase", seconds=3.2),
    "ovations": dict(what="a brass fanfare over a timpani roll, then applause", seconds=5.0),
    "pop": dict(what="a short high xylophone and celesta pop", seconds=0.4),
    "elevator": dict(what="a soft bossa loop at 100 BPM, 24 bars", seconds=57.6, bpm=100),
}

FX_BPM = 120  # a tick is 1/8 s at this tempo


def _fx_parts(name):
    drums = Part("drums", 9, 0, volume=110, reverb=20)
    a = Part("a", 0, 0, volume=110, reverb=30)
    b = Part("b", 1, 0, volume=100, reverb=30)
    if name == "hit":
        drums.add(0, 1, 76, 120)   # high wood block
        drums.add(0, 1, 75, 90)    # claves
        a.program = 12             # marimba
        a.add(0, 2, 96, 100)
        a.reverb = 10
        return [drums, a]
    if name == "fail":
        drums.add(0, 2, 41, 110)   # low floor tom
        a.program = 39             # synth bass
        a.add(0, 4, 40, 120)
        for i in range(12):
            a.bends.append((i * 0.25, -int(8191 * i / 11)))
        return [drums, a]
    if name == "lose":
        a.program = 57             # trombone
        a.reverb = 50
        for i, p in enumerate([55, 54, 53]):
            a.add(i * 3, 3, p, 100)
        a.add(9, 12, 52, 104)
        for i in range(48):        # a slow wobble down on the last note
            t = 10 + i * 0.25
            a.bends.append((t, int(-700 * (i / 47.0) - 500 * ((i % 4) in (1, 2)))))
        a.bends.append((22, 0))
        return [a]
    if name == "ovations":
        a.program = 61             # brass section
        b.program = 126            # applause
        b.volume = 90
        drums.add(0, 1, 49, 110)
        seq = [(0, 1, 72), (1, 1, 72), (2, 1, 72), (3, 3, 76), (6, 2, 74), (8, 10, 79)]
        for t, d, p in seq:
            for q in (p, p - 5, p - 12):
                a.add(t, d, q, 108)
        drums.add(8, 8, 49, 116)
        c = Part("c", 2, 47, volume=100, reverb=40)  # timpani roll
        for i in range(16):
            c.add(i * 0.5, 0.5, 43, 70 + i * 3)
        c.add(8, 4, 36, 120)
        b.add(7, 33, 60, 110)
        return [drums, a, b, c]
    if name == "pop":
        a.program = 13             # xylophone
        b.program = 8              # celesta
        a.add(0, 1, 88, 118)
        b.add(0, 1, 100, 90)
        return [a, b]
    raise KeyError(name)


def _elevator_parts():
    key = Key("F", "major")
    prog = ["ii7", "V7", "I7", "vi7", "ii7", "V7", "iii7", "vi7", "ii7", "V7", "I7", "IV7"]
    P = {
        "drums": Part("drums", 9, 40, volume=90, reverb=30),       # brush kit
        "bass": Part("bass", 0, 32, volume=100, reverb=15),        # acoustic bass
        "comp": Part("comp", 1, 4, volume=84, pan=44, reverb=50),  # electric piano
        "lead": Part("lead", 2, 11, volume=96, pan=84, reverb=60),  # vibraphone
        "gtr": Part("gtr", 3, 24, volume=70, pan=96, reverb=40),   # nylon guitar
    }
    bars = 24
    rng = __import__("random").Random(5101)
    melody = []
    for b in range(bars):
        ch = Chord(key, prog[b % len(prog)])
        t0 = b * BAR
        root = ch.bass_pitch(36)
        fifth = root + 7
        for k, p in ((0, root), (6, fifth), (8, fifth), (14, root)):
            P["bass"].add(t0 + k, 2 if k % 8 else 5, p, 86)
        v = ch.voicing(58, 74, None, 4)
        for k in (0, 3, 6, 10, 13):
            for p in v:
                P["comp"].add(t0 + k, 2, p, 62)
        for k in range(0, 16, 2):
            P["gtr"].add(t0 + k, 1, v[k // 2 % len(v)] - 12 if k % 4 else v[-1], 54)
        for k in range(0, 16, 2):
            P["drums"].add(t0 + k, 1, 42 if k % 4 else 44, 50)
        P["drums"].add(t0 + 4, 1, 37, 56)
        P["drums"].add(t0 + 12, 1, 37, 56)
        P["drums"].add(t0, 1, 36, 64)
        # A lazy tune: one phrase every two bars, chord tones on the downbeats.
        if b % 2 == 0:
            idx = rng.choice([4, 6, 7])
            for k, d in ((0, 3), (3, 3), (6, 2), (8, 6)):
                deg = min(ch.scale_degrees, key=lambda s: abs(s - idx % 7)) if k % 8 == 0 else idx % 7
                pitch = key.pitch(7 + deg)
                melody.append((t0 + k, d, pitch))
                idx += rng.choice([-1, 1, 2])
    for t, d, p in melody:
        P["lead"].add(t, d, p, 78)
    return list(P.values()), bars


def make(name, out_dir, work):
    sheet = SOUNDS[name]
    out = os.path.join(out_dir, "sounds", name + ".mp3")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = os.path.join(work, name + ".mp3")
    if name == "elevator":
        parts, bars = _elevator_parts()
        # Three times over, so the middle copy starts with the tail of the end.
        length = bars * BAR
        for p in parts:
            p.notes = [(t + r * length, d, pitch, v) for r in range(3) for t, d, pitch, v in p.notes]
        wav = render.render_midi(parts, sheet["bpm"], work, name)
        info = render.loop(wav, tmp, work, name, render.LEAD_IN_BEATS * 60.0 / sheet["bpm"],
                           sheet["seconds"], render.TARGET_LOUDNESS - 3.0)
    else:
        wav = render.render_midi(_fx_parts(name), FX_BPM, work, name)
        info = render.effect(wav, tmp, work, name, render.LEAD_IN_BEATS * 60.0 / FX_BPM,
                             sheet["seconds"])
    shutil.copyfile(tmp, out + ".tmp")
    os.replace(out + ".tmp", out)
    info["name"] = name
    return info
