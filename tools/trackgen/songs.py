"""The game's tracks: where each goes, its name, artist, tempo, key, form and
instruments. Names and artists are our own inventions. Each world's list is
in its menu order, which the charts' difficulty follows.

Form entries are (section, bars[, energy]). Sections of the three tracks with
scripted events are laid so that their dance stretches fall on the events
(Devir 49-88 s, Ridiver 27.5-54.5 s and 82-109 s, On & On 55-77 s and
126.5-148 s).
"""

# Vanilla forms besides the event tracks' own.
SHORT_FORM = [("intro", 4), ("verse", 8), ("chorus", 8), ("verse", 8), ("chorus", 8),
              ("bridge", 8), ("chorus", 8), ("chorus", 8), ("outro", 4)]
AABA_FORM = [("intro", 2), ("verse", 8), ("verse", 8), ("bridge", 8), ("verse", 8),
             ("chorus", 8), ("break", 4), ("chorus", 8), ("outro", 4)]
DROP_FORM = [("intro", 4), ("verse", 8), ("pre", 4), ("chorus", 8), ("drop", 8), ("break", 4),
             ("verse", 8), ("pre", 4), ("chorus", 8), ("drop", 8), ("outro", 4)]
SLOW_FORM = [("intro", 8), ("verse", 8), ("verse", 8), ("pre", 4), ("chorus", 8), ("break", 4),
             ("bridge", 8), ("chorus", 8), ("chorus", 8), ("outro", 4)]

POP_FORM = [("intro", 4), ("verse", 8), ("pre", 4), ("chorus", 8), ("break", 4), ("verse", 8),
            ("pre", 4), ("chorus", 8), ("bridge", 8), ("chorus", 8), ("outro", 4)]

HELL_FORMS = {
    # Verse and chorus twice, a breakdown and a solo, a last chorus.
    "classic": [("intro", 4, 1), ("verse", 8), ("chorus", 8), ("verse", 8), ("breakdown", 4),
                ("chorus", 8), ("solo", 8), ("bridge", 4), ("chorus", 8), ("outro", 4, 1)],
    # A quiet break in the middle, then the build back up.
    "arch": [("intro", 4, 1), ("verse", 8), ("pre", 4), ("chorus", 8), ("break", 4, 1),
             ("verse", 8), ("pre", 4), ("chorus", 8), ("solo", 8), ("chorus", 8), ("outro", 4, 1)],
    # Straight into a chorus, a long solo, two breakdowns.
    "sprint": [("intro", 2, 1), ("chorus", 8), ("verse", 8), ("breakdown", 4), ("chorus", 8),
               ("break", 4, 1), ("solo", 12), ("verse", 8), ("breakdown", 4), ("chorus", 8),
               ("outro", 4, 1)],
    # Long form: three verses, the bridge before the last chorus.
    "long": [("intro", 4, 1), ("verse", 8), ("chorus", 8), ("verse", 8), ("breakdown", 4),
             ("chorus", 8), ("solo", 8), ("break", 4, 1), ("verse", 8), ("bridge", 4),
             ("chorus", 8), ("outro", 4, 1)],
}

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
         key=("F", "major"), seed=1101, groove="house", form=SHORT_FORM,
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
         bpm=104, key=("A", "minor"), seed=1105, groove="shuffle", form=AABA_FORM,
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
         key=("E", "major"), seed=1104, groove="pop", form=DROP_FORM,
         progressions=dict(intro=["I", "V", "IV", "V"], verse=["I", "V", "IV", "V"],
                           pre=["vi", "V", "IV", "V"], chorus=["I", "IV", "vi", "V"],
                           drop=["vi", "IV", "I", "V"],
                           **{"break": ["IV", "I"]}, bridge=["IV", "iii", "ii", "V"],
                           outro=["I", "V", "IV", "V"]),
         instruments=dict(lead=79, comp=25, pad=88, bass=38, sparkle=8, kit=0, lead_vol=112)),
    dict(path="beats/vanilla/004/trk", name="Dandelion Relay", artist="Momo Starling", bpm=108,
         key=("Eb", "major"), seed=1004, groove="pop", form=SLOW_FORM,
         progressions=dict(intro=["IV", "I", "V", "vi"], verse=["I", "IV", "ii", "V"],
                           pre=["vi", "IV", "V", "V"], chorus=["IV", "I", "V", "vi"],
                           **{"break": ["IV", "V"]}, bridge=["ii", "V", "I", "vi"],
                           outro=["IV", "I", "V", "vi"]),
         instruments=dict(lead=13, comp=0, pad=49, bass=33, sparkle=9, kit=8, lead_vol=112)),
]

# Per hell track: the progressions of its sections, its palm-muted riff (two
# bars: X an accented chord, x a chug, . a rest), the drum feel and the lead.
_HELL = [
    dict(path="beats/hell/103/trk", name="Cinder Stairwell", artist="Gravewick", bpm=140,
         key=("E", "minor"), seed=2103, form="classic", drums="gallop", lead=81, pad=52,
         sparkle=14, riff=["X.xx.xx.X.xx.x.x", "X.xx.xx.X.x.X..."],
         progressions=dict(intro=["i", "VI", "III", "VII"], verse=["i", "i", "VI", "VII"],
                           chorus=["i", "VI", "III", "VII"], breakdown=["i", "i", "i", "VI"],
                           solo=["i", "VII", "VI", "V+"], bridge=["iv", "V+", "i", "VI"],
                           outro=["i", "VI", "VII", "i"])),
    dict(path="beats/hell/002/trk", name="Brimstone Choir", artist="Ashen Lullaby", bpm=150,
         key=("D", "minor"), seed=2002, form="arch", drums="double", lead=84, pad=52, sparkle=9,
         riff=["Xxx.Xxx.Xx.xX.x.", "Xxx.Xxx.X.X.X.X."],
         progressions=dict(intro=["i", "iv", "VI", "V+"], verse=["i", "VII", "VI", "VII"],
                           pre=["iv", "iv", "V+", "V+"], chorus=["VI", "VII", "i", "i"],
                           **{"break": ["VI", "VII"]}, solo=["i", "iv", "VII", "III"],
                           outro=["i", "iv", "VI", "V+"])),
    dict(path="beats/hell/102/trk", name="Kiln of Teeth", artist="Marrowbell", bpm=160,
         key=("C#", "minor"), seed=2102, form="long", drums="halftime", lead=80, pad=19,
         sparkle=11, riff=["X..xX..xX.xxX...", "X..xX..xx.xxX.X."],
         progressions=dict(intro=["i", "III", "VII", "iv"], verse=["i", "III", "VII", "iv"],
                           chorus=["VI", "III", "VII", "i"], breakdown=["i", "ii", "i", "ii"],
                           solo=["VI", "VII", "i", "i"], **{"break": ["iv", "i"]},
                           bridge=["iv", "VI", "V+", "V+"], outro=["i", "III", "VII", "i"])),
    dict(path="beats/hell/001/trk", name="Ninth Furnace", artist="Gravewick", bpm=135,
         key=("F#", "minor"), seed=2001, form="classic", drums="double", lead=62, pad=48,
         sparkle=14, riff=["Xx.xXx.xXx.xX.xx", "Xx.xXx.xX.X.XXXX"],
         progressions=dict(intro=["i", "VII", "VI", "VII"], verse=["i", "iv", "i", "VII"],
                           chorus=["i", "VII", "VI", "V+"], breakdown=["i", "i", "VII", "VII"],
                           solo=["iv", "V+", "i", "i"], bridge=["VI", "VII", "i", "V+"],
                           outro=["i", "VII", "VI", "i"])),
    dict(path="beats/hell/104/trk", name="Obsidian Treadmill", artist="Hex Pantry", bpm=170,
         key=("G", "minor"), seed=2104, form="sprint", drums="blast", lead=81, pad=19,
         sparkle=9, riff=["X.x.x.X.x.x.X.x.", "X.x.x.X.xxxxX..."],
         progressions=dict(intro=["i", "i"], chorus=["i", "III", "iv", "VI"],
                           verse=["i", "VI", "i", "VII"], breakdown=["i", "i", "iv", "V+"],
                           **{"break": ["VI", "V+"]}, solo=["i", "VII", "VI", "VII"],
                           outro=["i", "VI", "V+", "i"])),
    dict(path="beats/hell/004/trk", name="Red Tide Engine", artist="Ashen Lullaby", bpm=145,
         key=("A", "minor"), seed=2004, form="arch", drums="gallop", lead=87, pad=48, sparkle=11,
         riff=["X.xxX.xxX.xxXxxx", "X.xxX.xxX...X.X."],
         progressions=dict(intro=["i", "VI", "iv", "V+"], verse=["i", "VI", "iv", "V+"],
                           pre=["VI", "VII", "VI", "VII"], chorus=["i", "III", "VII", "VI"],
                           **{"break": ["iv", "i"]}, solo=["i", "VI", "III", "VII"],
                           outro=["i", "VI", "iv", "i"])),
    dict(path="beats/hell/101/trk", name="Molten Hymnal", artist="Marrowbell", bpm=155,
         key=("B", "minor"), seed=2101, form="long", drums="halftime", lead=56, pad=19,
         sparkle=14, riff=["X...X.x.X...XxX.", "X...X.x.X.x.X.x."],
         progressions=dict(intro=["i", "iv", "i", "V+"], verse=["i", "iv", "VII", "III"],
                           chorus=["VI", "iv", "i", "V+"], breakdown=["i", "VI", "i", "VI"],
                           solo=["i", "III", "iv", "V+"], **{"break": ["VI", "VII"]},
                           bridge=["iv", "iv", "V+", "V+"], outro=["i", "iv", "V+", "i"])),
    dict(path="beats/hell/003/trk", name="Last Ember Sprint", artist="Hex Pantry", bpm=178,
         key=("C", "minor"), seed=2003, form="sprint", drums="blast", lead=84, pad=52, sparkle=9,
         riff=["XxxxX.x.XxxxX.xx", "XxxxX.x.X.X.XxXx"],
         progressions=dict(intro=["i", "VII"], chorus=["i", "VII", "VI", "VII"],
                           verse=["i", "i", "III", "VII"], breakdown=["i", "VI", "VII", "V+"],
                           **{"break": ["VI", "VII"]}, solo=["VI", "VII", "i", "III"],
                           outro=["i", "VII", "VI", "i"])),
]


def _hell(d):
    tonic = d["key"][0]
    return dict(path=d["path"], name=d["name"], artist=d["artist"], bpm=d["bpm"], key=d["key"],
                seed=d["seed"], style="hell", form=HELL_FORMS[d["form"]], form_name=d["form"],
                progressions=d["progressions"], riff=d["riff"], drums=d["drums"],
                instruments=dict(lead=d["lead"], comp=30, pad=d["pad"], bass=34,
                                 sparkle=d["sparkle"], kit=16, rhythm=30, rhythm2=29,
                                 lead_vol=110, pad_vol=60, sparkle_vol=84),
                lead_octave=1 if d["lead"] in (56, 62) else 0,
                gtr_low=40 if tonic in ("E", "F", "F#", "G") else 38)


HELL = [_hell(d) for d in _HELL]

for _s in VANILLA:
    _s.setdefault("style", "vanilla")

ALL = VANILLA + HELL
