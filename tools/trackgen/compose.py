"""Composes a track as note events: drums, bass, chords and lead, section by
section, and records the cues (sounds a player can press on) for the charts.

Everything is in ticks of a sixteenth note; a bar of 4/4 is 16 ticks. The
randomness is a seeded random.Random, so a song definition always gives the
same notes.
"""
import random

from theory import Chord, Key

BAR = 16

# General MIDI percussion keys.
KICK, SNARE, CLAP, RIM = 36, 38, 39, 37
HAT, PEDAL_HAT, OPEN_HAT = 42, 44, 46
CRASH, RIDE, CHINA, SPLASH, TAMB, SHAKER = 49, 51, 52, 55, 54, 70
TOMS = [50, 48, 47, 45, 43, 41]

# How much each kind of sound invites a press, before position bonuses.
CUE_STRENGTH = {"lead": 3.0, "crash": 4.0, "kick": 2.0, "snare": 2.4, "stab": 1.4,
                "riff": 1.6, "hat": 0.4, "tom": 1.8, "bass": 1.0, "pad": 0.6}


class Part:
    """One instrument of the arrangement and its notes (tick, dur, pitch, vel)."""

    def __init__(self, name, channel, program, volume=100, pan=64, reverb=40, chorus=0):
        self.name = name
        self.channel = channel
        self.program = program
        self.volume = volume
        self.pan = pan
        self.reverb = reverb
        self.chorus = chorus
        self.notes = []
        self.bends = []

    def add(self, tick, dur, pitch, vel):
        if 0 <= pitch <= 127:
            self.notes.append((tick, dur, pitch, max(1, min(127, int(vel)))))


class Cue:
    """A sound the charts may put a platform on."""

    __slots__ = ("tick", "dur", "strength", "kind", "pitch", "section")

    def __init__(self, tick, dur, strength, kind, pitch=None, section=""):
        self.tick = tick
        self.dur = dur
        self.strength = strength
        self.kind = kind
        self.pitch = pitch
        self.section = section


class Section:
    def __init__(self, kind, bars, start_bar, chords, energy):
        self.kind = kind
        self.bars = bars
        self.start_bar = start_bar
        self.chords = chords
        self.energy = energy

    @property
    def start(self):
        return self.start_bar * BAR


DEFAULT_ENERGY = {"intro": 1, "verse": 2, "pre": 2, "chorus": 3, "break": 1, "bridge": 2,
                  "drop": 3, "outro": 2, "solo": 3, "breakdown": 2}


class Song:
    """The composition of one track: its sections, parts and cues."""

    def __init__(self, sheet):
        self.sheet = sheet
        self.key = Key(*sheet["key"])
        self.bpm = sheet["bpm"]
        self.rng = random.Random(sheet["seed"])
        self.parts = {}
        self.cues = []
        self.sections = []
        bar = 0
        for entry in sheet["form"]:
            kind, bars = entry[0], entry[1]
            energy = entry[2] if len(entry) > 2 else DEFAULT_ENERGY[kind]
            tokens = sheet["progressions"][kind]
            chords = [Chord(self.key, tokens[i % len(tokens)]) for i in range(bars)]
            self.sections.append(Section(kind, bars, bar, chords, energy))
            bar += bars
        self.total_bars = bar + 1  # the final chord bar
        self.end_chord = Chord(self.key, "I" if self.key.mode == "major" else "i")
        self.motifs = {}

    # -- helpers ---------------------------------------------------------------

    def part(self, name):
        return self.parts[name]

    def cue(self, tick, dur, kind, pitch=None, bonus=0.0, section=""):
        s = CUE_STRENGTH[kind] + bonus
        if tick % 16 == 0:
            s += 1.0
        elif tick % 4 == 0:
            s += 0.5
        elif tick % 2 == 1:
            s -= 0.3
        self.cues.append(Cue(tick, dur, s, kind, pitch, section))

    def vel(self, base, tick, spread=6):
        accent = 8 if tick % 16 == 0 else (4 if tick % 4 == 0 else 0)
        return base + accent + self.rng.randint(-spread, spread)

    def drum(self, tick, key, vel, kind=None, dur=1, section=""):
        self.parts["drums"].add(tick, dur, key, vel)
        if kind:
            self.cue(tick, 1, kind, None, section=section)

    # -- building --------------------------------------------------------------

    def compose(self):
        style = self.sheet["style"]
        self._setup_parts(style)
        for i, sec in enumerate(self.sections):
            nxt = self.sections[i + 1] if i + 1 < len(self.sections) else None
            if style == "hell":
                self._hell_section(sec, nxt)
            else:
                self._vanilla_section(sec, nxt)
        self._ending(style)
        return self

    def _setup_parts(self, style):
        inst = self.sheet["instruments"]
        P = self.parts
        # Hell's drums and guitars are dry: in a dense mix a reverb tail
        # smears the next hit, and the player must hear each one start.
        dry = style == "hell"
        P["drums"] = Part("drums", 9, inst.get("kit", 0), volume=112, reverb=8 if dry else 30)
        P["bass"] = Part("bass", 0, inst["bass"], volume=inst.get("bass_vol", 104), reverb=10)
        P["lead"] = Part("lead", 1, inst["lead"], volume=inst.get("lead_vol", 104), pan=64,
                         reverb=55, chorus=20)
        P["pad"] = Part("pad", 2, inst["pad"], volume=inst.get("pad_vol", 72), pan=54, reverb=70,
                        chorus=40)
        P["comp"] = Part("comp", 3, inst["comp"], volume=inst.get("comp_vol", 88), pan=80, reverb=45)
        P["sparkle"] = Part("sparkle", 4, inst.get("sparkle", 9), volume=inst.get("sparkle_vol", 70),
                            pan=44, reverb=70)
        if style == "hell":
            P["gtr_l"] = Part("gtr_l", 5, inst.get("rhythm", 30), volume=92, pan=20, reverb=4)
            P["gtr_r"] = Part("gtr_r", 6, inst.get("rhythm2", 30), volume=88, pan=108, reverb=4)

    # -- melody ----------------------------------------------------------------

    def _motif(self, kind, dense):
        """A two-bar motif for a kind of section, made once and reused, so a
        chorus comes back recognisably. Returns [(tick, dur, step)]."""
        if kind in self.motifs:
            return self.motifs[kind]
        rng = random.Random(f"{self.sheet['seed']}-{kind}")
        if dense >= 3:
            cells = [[0, 2], [0, 1, 2], [0, 2, 3], [0, 1, 2, 3], [0, 2], [0], [0, 3]]
        elif dense == 2:
            cells = [[0], [0, 2], [0, 2], [0, 3], [2], [0, 2, 3], [0], [0, 2]]
        else:
            cells = [[0], [0], [0, 2], [], [2], [0]]
        onsets = []
        for beat in range(8):
            if beat == 0:
                cell = rng.choice([c for c in cells if c and c[0] == 0])
            elif beat == 7:
                cell = rng.choice([[], [], [0], [2]])
            else:
                cell = rng.choice(cells)
            onsets += [beat * 4 + t for t in cell]
        steps = []
        pos = 0
        for _ in onsets:
            step = rng.choices([-3, -2, -1, 0, 1, 2, 3, 4], [0.5, 1.2, 3, 1.2, 3, 1.4, 0.6, 0.3])[0]
            if pos + step > 5 or pos + step < -4:
                step = -step
            pos += step
            steps.append(pos)
        motif = []
        for i, t in enumerate(onsets):
            end = onsets[i + 1] if i + 1 < len(onsets) else 32
            dur = max(1, end - t)
            if i + 1 == len(onsets):
                dur = min(dur, 6)
            motif.append((t, dur, steps[i]))
        self.motifs[kind] = motif
        return motif

    def _vary(self, motif, salt):
        rng = random.Random(f"{self.sheet['seed']}-{salt}")
        out = list(motif)
        for j in range(max(0, len(out) - 2), len(out)):
            t, d, s = out[j]
            out[j] = (t, d, s + rng.choice([-2, -1, 1, 2]))
        return out

    def _cadence(self, motif):
        first = [m for m in motif if m[0] < 16]
        return first + [(16, 10, 0)]

    def _snap(self, idx, chord, strength):
        if strength <= 0:
            return idx
        best = idx
        for d in (0, -1, 1, -2, 2):
            if (idx + d) % 7 in chord.scale_degrees:
                best = idx + d
                break
        return best

    def _chord_at(self, tick):
        for sec in self.sections:
            if sec.start <= tick < sec.start + sec.bars * BAR:
                return sec.chords[(tick - sec.start) // BAR]
        return self.end_chord

    def _melody(self, sec, base, dense, part="lead", vel=92, octave=0, double=None,
                cue_kind="lead", bonus=0.0):
        motif = self._motif(sec.kind + str(dense), dense)
        phrases = sec.bars // 2
        plan = [["A", "A2", "A", "C"][i % 4] for i in range(phrases)]
        if plan:
            plan[-1] = "C"
        for n, name in enumerate(plan):
            m = {"A": motif, "A2": self._vary(motif, sec.kind + str(dense)),
                 "C": self._cadence(motif)}[name]
            p0 = sec.start + n * 32
            for t, dur, step in m:
                tick = p0 + t
                chord = self._chord_at(tick)
                strong = 2 if t % 8 == 0 else (1 if t % 4 == 0 else 0)
                idx = self._snap(base + step, chord, strong)
                if name == "C" and t == 16:
                    idx = self._snap(base, chord, 2)
                pitch = self.key.pitch(idx) + 12 * octave
                if "+" in chord.token and idx % 7 == (chord.degree + 2) % 7:
                    pitch += 1
                length = max(1, dur - (1 if dur > 2 else 0))
                self.parts[part].add(tick, length, pitch, self.vel(vel, tick))
                if double:
                    self.parts[double].add(tick, length, pitch + 12, self.vel(vel - 20, tick))
                if cue_kind:
                    self.cue(tick, length, cue_kind, pitch, bonus, sec.kind)

    # -- vanilla ---------------------------------------------------------------

    def _vanilla_section(self, sec, nxt):
        groove = self.sheet.get("groove", "pop")
        e = sec.energy
        rng = self.rng
        prev_voicing = None
        for b in range(sec.bars):
            t0 = sec.start + b * BAR
            chord = sec.chords[b]
            last_bar = b == sec.bars - 1
            fill = last_bar and nxt is not None and e >= 2 and nxt.kind != sec.kind
            # Drums.
            if b == 0 and (e >= 2 or sec.start == 0):
                self.drum(t0, CRASH, 108, "crash", 8, sec.kind)
            if e >= 1:
                self._vanilla_drums(t0, groove, e, fill, sec.kind, b)
            # Bass.
            root = chord.bass_pitch(self.sheet.get("bass_low", 33))
            if e == 0:
                pass
            elif e == 1:
                self.parts["bass"].add(t0, 7, root, self.vel(84, t0))
                self.parts["bass"].add(t0 + 8, 7, root, self.vel(78, t0 + 8))
                self.cue(t0, 7, "bass", root, section=sec.kind)
            elif groove == "house":
                for k in (2, 6, 10, 14):
                    p = root + (12 if k == 10 else 0)
                    self.parts["bass"].add(t0 + k, 2, p, self.vel(92, t0 + k))
                self.parts["bass"].add(t0, 1, root, self.vel(80, t0))
            else:
                nxt_chord = sec.chords[b + 1] if b + 1 < sec.bars else (
                    nxt.chords[0] if nxt else self.end_chord)
                nroot = nxt_chord.bass_pitch(self.sheet.get("bass_low", 33))
                pattern = [0, 3, 6, 8, 10, 12, 14] if e >= 3 else [0, 4, 6, 8, 12, 14]
                for k in pattern:
                    p = root
                    if k in (6, 10) and e >= 3:
                        p = root + 12
                    if k == 14:
                        p = nroot + (2 if nroot < root else -1) if nroot != root else root + 7
                    self.parts["bass"].add(t0 + k, 2, p, self.vel(94, t0 + k))
            # Pad.
            if e >= 1 or sec.kind == "break":
                v = chord.voicing(55, 76, prev_voicing, 3)
                prev_voicing = v
                for p in v:
                    self.parts["pad"].add(t0, 16, p, 70 if e >= 2 else 60)
                self.cue(t0, 16, "pad", v[-1], section=sec.kind)
            # Comp.
            v = chord.voicing(60, 81, None, 3)
            if sec.kind in ("intro", "break", "outro") or e == 1:
                arp = v + [v[1] + 12]
                for k in range(0, 16, 2):
                    p = arp[(k // 2) % len(arp)]
                    self.parts["comp"].add(t0 + k, 2, p, self.vel(70, t0 + k))
                    if k % 4 == 0:
                        self.cue(t0 + k, 2, "stab", p, section=sec.kind)
            elif e >= 2:
                rhythm = [0, 3, 6, 10, 12] if e >= 3 else [0, 4, 8, 12]
                for k in rhythm:
                    for p in v:
                        self.parts["comp"].add(t0 + k, 2, p, self.vel(76, t0 + k))
                    self.cue(t0 + k, 2, "stab", v[-1], section=sec.kind)
        # Melody, phrase by phrase over the section.
        lead_on = sec.kind in ("verse", "chorus", "bridge", "drop", "outro", "solo", "pre")
        if lead_on:
            dense = {"verse": 2, "pre": 2, "bridge": 1, "outro": 2}.get(sec.kind, 3)
            base = {"verse": 2, "pre": 3, "chorus": 4, "drop": 4, "bridge": 1,
                    "outro": 4, "solo": 5}[sec.kind]
            double = "sparkle" if sec.kind in ("chorus", "drop", "solo") else None
            self._melody(sec, base, min(dense, self.sheet.get("max_dense", 3)), double=double)
        elif sec.kind == "break":
            self._melody(sec, 4, 1, part="sparkle", vel=80, cue_kind="lead", bonus=-0.5)

    def _vanilla_drums(self, t0, groove, e, fill, kind, bar):
        d = self.drum
        if groove == "house":
            kicks = [0, 4, 8, 12]
            snares = [4, 12]
            snare_key = CLAP
        elif groove == "shuffle":
            kicks = [0, 6, 8]
            snares = [4, 12]
            snare_key = SNARE
        else:
            kicks = [0, 8, 10] if e >= 2 else [0, 8]
            snares = [4, 12]
            snare_key = SNARE
        if kind == "bridge":
            kicks, snares = [0, 10], [8]
        end = 8 if fill else 16
        for k in kicks:
            if k < end:
                d(t0 + k, KICK, self.vel(104, t0 + k), "kick", section=kind)
        if e >= 2:
            for k in snares:
                if k < end:
                    d(t0 + k, snare_key, self.vel(100, t0 + k), "snare", section=kind)
        step = 1 if e >= 3 else 2
        for k in range(0, end, step):
            if groove == "house" and k % 4 == 2:
                d(t0 + k, OPEN_HAT, self.vel(72, t0 + k), dur=2)
            else:
                d(t0 + k, HAT, self.vel(60 if k % 2 else 74, t0 + k))
        if e >= 3 and groove != "house":
            for k in (4, 12):
                d(t0 + k, TAMB, self.vel(64, t0 + k))
        if fill:
            if bar % 2:
                seq = [(8, TOMS[0]), (10, TOMS[1]), (12, TOMS[2]), (13, TOMS[3]), (14, TOMS[4]),
                       (15, TOMS[5])]
            else:
                seq = [(8, SNARE), (10, SNARE), (12, SNARE), (13, SNARE), (14, SNARE), (15, SNARE)]
            for j, (k, key) in enumerate(seq):
                d(t0 + k, key, 84 + j * 6, "tom", section=kind)
            d(t0 + 8, KICK, 100, "kick", section=kind)

    # -- hell ------------------------------------------------------------------

    def _hell_section(self, sec, nxt):
        e = sec.energy
        low = self.sheet.get("gtr_low", 40)
        riff = self.sheet["riff"]
        for b in range(sec.bars):
            t0 = sec.start + b * BAR
            chord = sec.chords[b]
            last_bar = b == sec.bars - 1
            fill = last_bar and nxt is not None and nxt.kind != sec.kind and e >= 2
            if b % 2 == 0 and (e >= 2 or b == 0):
                self.drum(t0, CRASH, 112 if e >= 2 else 84, "crash", 8, sec.kind)
            self._hell_drums(t0, e, fill, sec.kind, b)
            root = low + (chord.root - low) % 12
            power = [root, root + 7, root + 12]
            bass = root - 12
            if e <= 1:
                # Quiet: one soft chord a bar left to ring, the bass under it.
                for g in ("gtr_l", "gtr_r"):
                    for p in power:
                        self.parts[g].add(t0, 15, p, self.vel(64, t0))
                self.parts["bass"].add(t0, 15, bass, 76)
                self.cue(t0, 15, "riff", root, section=sec.kind)
            else:
                # The song's palm-muted riff: X an open accented chord, x a
                # chug, . a rest. Verses keep only its accents, so that the
                # choruses come in fuller; each stroke stops before the next.
                pattern = riff[b % len(riff)]
                if sec.kind == "verse":
                    pattern = "".join(c if c == "X" or k == 0 else "." for k, c in enumerate(pattern))
                for k, c in enumerate(pattern):
                    if c == ".":
                        continue
                    accent = c == "X" or k == 0
                    notes = power if accent else [root, root + 7]
                    dur = 2 if accent else 1
                    for g in ("gtr_l", "gtr_r"):
                        for p in notes:
                            self.parts[g].add(t0 + k, dur, p, self.vel(110 if accent else 86, t0 + k))
                    self.parts["bass"].add(t0 + k, dur, bass, self.vel(104 if accent else 90, t0 + k))
                    self.cue(t0 + k, dur, "riff", root + (12 if accent else 0),
                             bonus=0.8 if accent else 0.0, section=sec.kind)
            if sec.kind in ("chorus", "bridge", "solo", "intro", "break", "outro"):
                v = chord.voicing(52, 74, None, 3)
                for p in v:
                    self.parts["pad"].add(t0, 16, p, 64 if e >= 2 else 72)
                self.cue(t0, 16, "pad", v[-1], section=sec.kind)
        lead_on = sec.kind in ("chorus", "solo", "bridge", "verse", "break", "pre")
        if lead_on:
            dense = {"verse": 1, "bridge": 1, "break": 1, "pre": 2}.get(sec.kind, 3)
            base = {"verse": 0, "chorus": 4, "solo": 5, "bridge": 2, "break": 2, "pre": 3}[sec.kind]
            # Verses and quiet stretches carry a sparse bell line; the lead
            # synth takes the choruses and solos, bells doubling it an octave
            # up so that each of its notes starts with a strike.
            loud = sec.kind in ("chorus", "solo", "bridge")
            part = "lead" if loud else "sparkle"
            self._melody(sec, base, dense, part=part, vel=100 if part == "lead" else 92,
                         octave=self.sheet.get("lead_octave", 0) + (0 if loud else 1),
                         double="sparkle" if loud else None)

    def _hell_drums(self, t0, e, fill, kind, bar):
        d = self.drum
        feel = self.sheet.get("drums", "double")
        end = 12 if fill else 16
        if e <= 1:
            d(t0, KICK, self.vel(80, t0), "kick", section=kind)
            for k in range(0, end, 4):
                d(t0 + k, RIDE, self.vel(58, t0 + k))
            return
        if feel == "halftime" and kind != "solo":
            kicks, snares = [0, 3, 6, 10, 11], [8]
        elif feel == "gallop":
            kicks, snares = [k for k in range(16) if k % 4 in (0, 2, 3)], [4, 12]
        elif feel == "blast" and kind == "solo":
            kicks, snares = [k for k in range(0, 16, 2)], [k for k in range(1, 16, 2)]
        else:
            # Sixteenth rolls only under the solo: in a chorus they would bury
            # the guitars' strokes.
            kicks, snares = list(range(0, 16, 1 if kind == "solo" else 2)), [4, 12]
        if kind == "breakdown":
            kicks, snares = [0, 3, 6, 8, 11, 14], [8]
        # Kicks on the beats are cues; under a roll the others are a wash.
        roll = len(kicks) > 8
        for k in kicks:
            if k < end:
                d(t0 + k, KICK, self.vel(96 if k % 4 else 108, t0 + k, 4),
                  "kick" if (k % 4 == 0 or not roll) else None, section=kind)
        for k in snares:
            if k < end:
                d(t0 + k, SNARE, self.vel(110 if k % 4 == 0 else 92, t0 + k),
                  "snare" if k % 2 == 0 else None, section=kind)
        # A ride rather than a china in the loud sections: a china's wash
        # on every beat would hide the strokes under it.
        cym = RIDE if e >= 3 else HAT
        for k in range(0, end, 4 if e >= 3 else 2):
            d(t0 + k, cym, self.vel(70, t0 + k))
        if fill:
            for j, k in enumerate(range(12, 16)):
                d(t0 + k, TOMS[j % len(TOMS)], 96 + j * 6, "tom", section=kind)
                d(t0 + k, KICK, 100)

    # -- the end -----------------------------------------------------------------

    def _ending(self, style):
        t0 = (self.total_bars - 1) * BAR
        chord = self.end_chord
        self.drum(t0, CRASH, 116, "crash", 16, "end")
        self.drum(t0, KICK, 112)
        if style == "hell":
            low = self.sheet.get("gtr_low", 40)
            root = low + (chord.root - low) % 12
            for g in ("gtr_l", "gtr_r"):
                for p in (root, root + 7, root + 12):
                    self.parts[g].add(t0, 16, p, 110)
            self.parts["bass"].add(t0, 16, root - 12, 110)
        else:
            self.parts["bass"].add(t0, 16, chord.bass_pitch(self.sheet.get("bass_low", 33)), 100)
            for p in chord.voicing(55, 76, None, 3):
                self.parts["pad"].add(t0, 16, p, 80)
            for p in chord.voicing(60, 81, None, 3):
                self.parts["comp"].add(t0, 12, p, 90)
        tonic = self.key.pitch(7 if style != "hell" else 0)
        self.parts["lead"].add(t0, 14, tonic, 100)

    def spans(self, start=0):
        """(start tick, end tick, kind) of the sections from `start` on, the
        final chord bar as "end"."""
        out = []
        for sec in self.sections:
            a, b = sec.start, sec.start + sec.bars * BAR
            if b > start:
                out.append((max(a, start), b, sec.kind))
        out.append(((self.total_bars - 1) * BAR, self.total_bars * BAR, "end"))
        return out

    @property
    def total_ticks(self):
        return self.total_bars * BAR

    def tick_seconds(self):
        return 60.0 / (self.bpm * 4)
