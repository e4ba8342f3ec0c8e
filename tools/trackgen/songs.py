"""The game's tracks: where each goes, its name, artist, tempo, key, form and
instruments. Names and artists are our own inventions.

Form entries are (section, bars[, energy]). Sections of the three tracks with
scripted events are laid so that their dance stretches fall on the events
(Devir 49-88 s, Ridiver 27.5-54.5 s and 82-109 s, On & On 55-77 s and
126.5-148 s).
"""

POP_FORM = [("intro", 4), ("verse", 8), ("pre", 4), ("chorus", 8), ("break", 4), ("verse", 8),
            ("pre", 4), ("chorus", 8), ("bridge", 8), ("chorus", 8), ("outro", 4)]

HELL_FORM = [("intro", 4, 1), ("verse", 8), ("chorus", 8), ("verse", 8), ("breakdown", 4),
             ("chorus", 8), ("solo", 8), ("bridge", 4), ("chorus", 8), ("outro", 4, 3)]

HELL_FORM_LONG = HELL_FORM[:-1] + [("verse", 8), ("chorus", 8), ("outro", 4, 3)]

VANILLA = [
    dict(path="beats/vanilla/102/trk", name="Biscuit Sky", artist="Pollen Avenue", bpm=112,
         key=("G", "major"), seed=1102, groove="pop", form=POP_FORM,
         progressions=dict(intro=["I", "V", "vi", "IV"], verse=["I", "V", "vi", "IV"],
                           pre=["ii", "IV", "V", "V"], chorus=["IV", "V", "iii", "vi"],
                           **{"break": ["IV", "IV", "I", "I"]}, bridge=["vi", "IV", "ii", "V"],
                           outro=["I", "V", "vi", "IV"]),
         instruments=dict(lead=80, comp=4, pad=89, bass=38, sparkle=9, kit=0, lead_vol=96)),
    dict(path="beats/vanilla/002/trk", name="Devir", artist="Maru Fenwhistle", bpm=122,
         key=("D", "major"), seed=1002, groove="pop",
         form=[("intro", 4), ("verse", 8), ("pre", 4), ("chorus", 8), ("break", 1, 1),
               ("drop", 8), ("chorus", 8), ("drop", 4), ("break", 4), ("verse", 8),
               ("chorus", 8), ("outro", 4)],
         progressions=dict(intro=["vi", "IV", "I", "V"], verse=["vi", "IV", "I", "V"],
                           pre=["ii", "iii", "IV", "V"], chorus=["I", "V", "vi", "IV"],
                           drop=["IV", "V", "vi", "I"], **{"break": ["vi", "V"]},
                           outro=["I", "V", "vi", "IV"]),
         instruments=dict(lead=81, comp=0, pad=50, bass=39, sparkle=11, kit=0, lead_vol=90)),
    dict(path="beats/vanilla/101/trk", name="House", artist="The Kettlewicks", bpm=124,
         key=("F", "major"), seed=1101, groove="house", form=POP_FORM,
         progressions=dict(intro=["vi", "IV", "V", "I"], verse=["vi", "IV", "V", "I"],
                           pre=["IV", "V", "IV", "V"], chorus=["I", "iii", "IV", "V"],
                           **{"break": ["IV", "V"]}, bridge=["ii", "V", "iii", "vi"],
                           outro=["vi", "IV", "V", "I"]),
         instruments=dict(lead=81, comp=4, pad=90, bass=38, sparkle=10, kit=25, lead_vol=88)),
    dict(path="beats/vanilla/001/1", name="Ridiver", artist="Orla Quenby", bpm=122,
         key=("A", "major"), seed=1001, groove="pop",
         form=[("intro", 4), ("verse", 8), ("pre", 2), ("chorus", 8), ("drop", 6),
               ("break", 2, 1), ("verse", 8), ("pre", 4), ("chorus", 8), ("drop", 5),
               ("bridge", 8), ("chorus", 8), ("outro", 4)],
         progressions=dict(intro=["I", "IV", "vi", "V"], verse=["I", "IV", "vi", "V"],
                           pre=["ii", "V"], chorus=["IV", "I", "V", "vi"],
                           drop=["IV", "V", "iii", "vi"], **{"break": ["IV", "V"]},
                           bridge=["vi", "iii", "IV", "V"], outro=["I", "IV", "vi", "V"]),
         instruments=dict(lead=73, comp=24, pad=48, bass=33, sparkle=9, kit=8, lead_vol=110)),
    dict(path="beats/vanilla/105/trk", name="Cobalt Puddles", artist="Tiny Lighthouse Club",
         bpm=104, key=("C", "major"), seed=1105, groove="shuffle", form=POP_FORM,
         progressions=dict(intro=["I", "vi", "ii", "V"], verse=["I", "vi", "ii", "V"],
                           pre=["IV", "iii", "ii", "V"], chorus=["IV", "V", "I", "vi"],
                           **{"break": ["ii", "V"]}, bridge=["iii", "vi", "ii", "V"],
                           outro=["I", "vi", "ii", "V"]),
         instruments=dict(lead=11, comp=4, pad=89, bass=32, sparkle=10, kit=32, lead_vol=110)),
    dict(path="beats/vanilla/003/trk", name="On & On (feat. Varnhold)", artist="Sefa Lindqvane",
         bpm=118, key=("Bb", "major"), seed=1003, groove="pop",
         form=[("intro", 4), ("verse", 8), ("pre", 4), ("chorus", 8), ("break", 3, 1),
               ("drop", 11), ("verse", 8), ("pre", 4), ("chorus", 8), ("bridge", 4),
               ("drop", 11), ("chorus", 4), ("outro", 4)],
         progressions=dict(intro=["I", "iii", "vi", "IV"], verse=["I", "iii", "vi", "IV"],
                           pre=["ii", "IV", "V", "V"], chorus=["vi", "IV", "I", "V"],
                           drop=["IV", "V", "vi", "V"], **{"break": ["IV", "V"]},
                           bridge=["ii", "iii", "IV", "V"], outro=["I", "iii", "vi", "IV"]),
         instruments=dict(lead=65, comp=0, pad=48, bass=34, sparkle=9, kit=0, lead_vol=100)),
    dict(path="beats/vanilla/104/trk", name="Lanternfish Parade", artist="Pollen Avenue", bpm=128,
         key=("E", "major"), seed=1104, groove="pop", form=POP_FORM,
         progressions=dict(intro=["I", "V", "IV", "V"], verse=["I", "V", "IV", "V"],
                           pre=["vi", "V", "IV", "V"], chorus=["I", "IV", "vi", "V"],
                           **{"break": ["IV", "I"]}, bridge=["IV", "iii", "ii", "V"],
                           outro=["I", "V", "IV", "V"]),
         instruments=dict(lead=79, comp=25, pad=88, bass=38, sparkle=8, kit=0, lead_vol=112)),
    dict(path="beats/vanilla/004/trk", name="Dandelion Relay", artist="Momo Starling", bpm=108,
         key=("Eb", "major"), seed=1004, groove="pop", form=POP_FORM,
         progressions=dict(intro=["IV", "I", "V", "vi"], verse=["I", "IV", "ii", "V"],
                           pre=["vi", "IV", "V", "V"], chorus=["IV", "I", "V", "vi"],
                           **{"break": ["IV", "V"]}, bridge=["ii", "V", "I", "vi"],
                           outro=["IV", "I", "V", "vi"]),
         instruments=dict(lead=13, comp=0, pad=49, bass=33, sparkle=9, kit=8, lead_vol=112)),
]

_HELL_PROGS = [
    dict(intro=["i", "VI", "III", "VII"], verse=["i", "i", "VI", "VII"],
         chorus=["i", "VI", "III", "VII"], breakdown=["i", "i", "i", "VI"],
         solo=["i", "VII", "VI", "V+"], bridge=["iv", "V+", "i", "VI"], outro=["i", "VI", "VII", "i"]),
    dict(intro=["i", "iv", "VI", "V+"], verse=["i", "VII", "VI", "VII"],
         chorus=["VI", "VII", "i", "i"], breakdown=["i", "i", "VI", "V+"],
         solo=["i", "iv", "VII", "III"], bridge=["VI", "VII", "V+", "V+"], outro=["i", "iv", "VI", "V+"]),
]

_RIFFS = [
    ["X.xx.xx.X.xx.x.x", "X.xx.xx.X.x.X..."],
    ["Xxx.Xxx.Xx.xX.x.", "Xxx.Xxx.X.X.X.X."],
    ["X..xX..xX.xxX...", "X..xX..xx.xxX.X."],
    ["Xx.xXx.xXx.xX.xx", "Xx.xXx.xX.X.XXXX"],
]


def _hell(path, name, artist, bpm, tonic, seed, lead, pad, n, long_form=False):
    return dict(path=path, name=name, artist=artist, bpm=bpm, key=(tonic, "minor"), seed=seed,
                style="hell", form=HELL_FORM_LONG if long_form else HELL_FORM,
                progressions=_HELL_PROGS[n % 2], riff=_RIFFS[n % 4],
                instruments=dict(lead=lead, comp=30, pad=pad, bass=34, sparkle=pad, kit=16,
                                 rhythm=30, rhythm2=29, lead_vol=104, pad_vol=64),
                gtr_low=40 if tonic in ("E", "F", "F#", "G") else 38)


HELL = [
    _hell("beats/hell/103/trk", "Cinder Stairwell", "Gravewick", 140, "E", 2103, 30, 52, 0),
    _hell("beats/hell/002/trk", "Brimstone Choir", "Ashen Lullaby", 150, "D", 2002, 81, 52, 1),
    _hell("beats/hell/102/trk", "Kiln of Teeth", "Marrowbell", 160, "C#", 2102, 30, 19, 2,
          long_form=True),
    _hell("beats/hell/001/trk", "Ninth Furnace", "Gravewick", 135, "F#", 2001, 29, 48, 3),
    _hell("beats/hell/104/trk", "Obsidian Treadmill", "Hex Pantry", 170, "E", 2104, 81, 19, 4,
          long_form=True),
    _hell("beats/hell/004/trk", "Red Tide Engine", "Ashen Lullaby", 145, "A", 2004, 30, 52, 5),
    _hell("beats/hell/101/trk", "Molten Hymnal", "Marrowbell", 155, "D", 2101, 29, 19, 6,
          long_form=True),
    _hell("beats/hell/003/trk", "Last Ember Sprint", "Hex Pantry", 178, "E", 2003, 30, 52, 7,
          long_form=True),
]

for _s in VANILLA:
    _s.setdefault("style", "vanilla")

ALL = VANILLA + HELL
