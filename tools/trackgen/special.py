"""The tutorial track and the short test-pack track, whose charts are written
by hand around what they have to teach or check."""
import compose
from compose import BAR, CRASH, HAT, KICK, SNARE, Song
from theory import Chord

# The first eight notes of the tutorial chart (tick, lane, length); the
# tutorial pauses at its dialogs on them (see TUTORIAL.md).
TUTORIAL_OPENING = [(0, 0, 16), (16, 1, 16), (32, 0, 16), (64, 0, 2), (80, 1, 2), (96, 0, 2),
                    (128, 1, 16), (144, 0, 16)]

TUTORIAL = dict(path="beats/tutorial/101/trk", name="Paw Practice", artist="Maru Fenwhistle",
                bpm=90, key=("F", "major"), seed=3101, style="vanilla", groove="pop",
                form=[("verse", 8), ("chorus", 8), ("verse", 8), ("chorus", 8), ("outro", 4)],
                progressions=dict(verse=["I", "vi", "IV", "V"], chorus=["IV", "V", "I", "vi"],
                                  outro=["IV", "V", "I", "I"]),
                instruments=dict(lead=73, comp=0, pad=89, bass=33, sparkle=9, kit=0,
                                 lead_vol=108),
                max_dense=2)

TEST = dict(path="beats/test/001/trk", name="Metronome Check", artist="Bench Crew", bpm=120,
            key=("C", "major"), seed=4001)


class TutorialSong(Song):
    """Eight teaching bars (one clear sound per platform over a soft pad),
    then a gentle song that the easy chart follows."""

    OPENING_BARS = 9

    def compose(self):
        self._setup_parts("vanilla")
        key = self.key
        chords = ["I", "vi", "IV", "V", "I", "vi", "IV", "V", "IV"]
        for b, tok in enumerate(chords):
            t0 = b * BAR
            ch = Chord(key, tok)
            for p in ch.voicing(55, 74, None, 3):
                self.parts["pad"].add(t0, 16, p, 58)
            self.parts["bass"].add(t0, 15, ch.bass_pitch(36), 70)
        for tick, lane, length in TUTORIAL_OPENING[:7]:
            pitch = key.pitch(7 + (2 if lane else 0))
            if length == 16:
                self.parts["sparkle"].add(tick, 4, pitch, 112)
                self.parts["drums"].add(tick, 1, KICK, 100)
            else:
                hold = 16 // length
                self.parts["lead"].add(tick, hold, key.pitch(4 + (2 if lane else 0)), 108)
                self.parts["drums"].add(tick, 1, KICK, 96)
        self.parts["drums"].add(0, 8, CRASH, 110)
        self.parts["drums"].add(128, 8, CRASH, 112)
        # Bar 8: the band comes in with note 7 and fills into the song.
        for k, key in ((0, KICK), (4, SNARE), (8, KICK), (10, KICK), (12, SNARE), (13, SNARE),
                       (14, compose.TOMS[1]), (15, compose.TOMS[3])):
            self.parts["drums"].add(128 + k, 1, key, 96 + (k >= 12) * 10)
        # Soft time-keeping between the taught notes, with nothing to press on.
        for b in range(self.OPENING_BARS - 1):
            for k in (4, 8, 12):
                self.parts["drums"].add(b * BAR + k, 1, HAT, 44)
        # The song proper starts at bar 9 (tick 144): the form's sections shifted.
        shift = self.OPENING_BARS
        for sec in self.sections:
            sec.start_bar += shift
        self.total_bars += shift
        for i, sec in enumerate(self.sections):
            nxt = self.sections[i + 1] if i + 1 < len(self.sections) else None
            self._vanilla_section(sec, nxt)
        self._ending("vanilla")
        # The opening's cues are fixed; only the song's cues feed the charts.
        self.cues = [c for c in self.cues if c.tick >= shift * BAR]
        return self


class TestSong(Song):
    """Thirty seconds at 120 BPM: kick and snare on the beats under a simple
    chord loop, and a chart of one note per beat."""

    BARS = 15

    def __init__(self, sheet):
        sheet = dict(sheet, form=[], progressions={}, style="vanilla",
                    instruments=dict(lead=0, comp=0, pad=89, bass=33, kit=0))
        super().__init__(sheet)
        self.total_bars = self.BARS

    def compose(self):
        self._setup_parts("vanilla")
        prog = ["I", "V", "vi", "IV"]
        for b in range(self.BARS):
            t0 = b * BAR
            ch = Chord(self.key, prog[b % 4])
            for p in ch.voicing(55, 74, None, 3):
                self.parts["pad"].add(t0, 16, p, 56)
            self.parts["bass"].add(t0, 8, ch.bass_pitch(36), 84)
            self.parts["bass"].add(t0 + 8, 8, ch.bass_pitch(36), 78)
            for beat in range(4):
                t = t0 + beat * 4
                self.parts["drums"].add(t, 1, KICK if beat % 2 == 0 else SNARE, 108)
                self.parts["drums"].add(t, 1, HAT, 70)
        self.parts["drums"].add(0, 8, CRASH, 110)
        return self

    def chart(self):
        lanes = [[], []]
        for beat in range(self.BARS * 4):
            lanes[beat % 2].append([beat * 4, 16])
        return lanes
