"""Scales, chords and voicings the composer builds its parts from."""

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]

NOTE_NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5,
              "F#": 6, "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}

_ROMAN = {"i": 0, "ii": 1, "iii": 2, "iv": 3, "v": 4, "vi": 5, "vii": 6}


class Key:
    """A key: its tonic pitch class and mode, and pitches by scale index.

    Scale index 0 is the tonic in octave 4 (middle C octave); 7 is the tonic an
    octave up, -7 an octave down.
    """

    def __init__(self, tonic, mode):
        self.tonic = NOTE_NAMES[tonic]
        self.mode = mode
        self.scale = MAJOR if mode == "major" else MINOR

    def pitch(self, index):
        octave, degree = divmod(index, 7)
        return 60 + self.tonic + 12 * octave + self.scale[degree]

    def index_of(self, pitch):
        """Scale index of the scale pitch nearest to `pitch` (at or below)."""
        best = None
        for i in range(-28, 36):
            if self.pitch(i) <= pitch:
                best = i
        return best


class Chord:
    """A chord of the key, from a roman numeral such as "vi", "V", "bVII" or
    "V+" (a major chord on the fifth in a minor key) and "7" for a seventh."""

    def __init__(self, key, token):
        self.token = token
        t = token
        seventh = t.endswith("7")
        if seventh:
            t = t[:-1]
        force_major = t.endswith("+")
        if force_major:
            t = t[:-1]
        degree = _ROMAN[t.lower()]
        self.degree = degree
        idx = [degree, degree + 2, degree + 4] + ([degree + 6] if seventh else [])
        pcs = [(key.pitch(i) - 60) % 12 for i in idx]
        if force_major:
            pcs[1] = (pcs[0] + 4) % 12
        self.root = pcs[0]
        self.pcs = pcs
        # Scale indexes of the chord tones, for melodies that snap to them.
        self.scale_degrees = [i % 7 for i in idx]

    def bass_pitch(self, low=36):
        """Root in the bass octave starting at `low`."""
        return low + (self.root - low) % 12

    def voicing(self, low, high, previous=None, notes=3):
        """Closest voicing of the chord's pitch classes inside [low, high],
        moving as little as possible from `previous`."""
        cands = []
        for base in range(low, high):
            if base % 12 not in self.pcs:
                continue
            v = [base]
            pcs_left = [pc for pc in self.pcs if pc != base % 12]
            p = base
            while len(v) < notes and pcs_left:
                p += 1
                if p % 12 in pcs_left:
                    v.append(p)
                    pcs_left.remove(p % 12)
            if len(v) < notes:
                p = v[0] + 12
                v.append(p)
            if v[-1] <= high:
                cands.append(v)
        if not cands:
            return [low + (self.root - low) % 12]
        if previous is None:
            mid = (low + high) / 2
            return min(cands, key=lambda v: abs(sum(v) / len(v) - mid))
        return min(cands, key=lambda v: sum(abs(a - b) for a, b in zip(v, previous)))
