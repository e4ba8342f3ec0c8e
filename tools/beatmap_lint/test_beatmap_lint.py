#!/usr/bin/env python3
"""Each fault the lint must report, on a small resource that has just that
fault, and a clean resource that must pass."""
import copy
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import beatmap_lint  # noqa: E402

GOOD = {"bpm": 120, "offset": 0, "notelines": 2, "measures": 4,
        "map": [[[0, 16], [8, 2], [20, 16]], [[4, 16], [17, 16]]],
        "artist": "Somebody", "track_name": "Something"}


def with_change(change):
    res = copy.deepcopy(GOOD)
    change(res)
    return res


# (what is wrong, the change, a piece of the expected report)
FAULTS = [
    ("missing field", lambda r: r.pop("artist"), "field artist: missing"),
    ("text bpm", lambda r: r.update(bpm="120"), "field bpm: is str"),
    ("bool offset", lambda r: r.update(offset=True), "field offset: is bool"),
    ("one lane", lambda r: r.update(map=[[[0, 16]]]), "needs at least 2"),
    ("no notes", lambda r: r.update(map=[[], []]), "no notes"),
    ("length 0", lambda r: r["map"][0].__setitem__(0, [0, 0]), "lane 0 note 0: length 0"),
    ("length 17", lambda r: r["map"][1].__setitem__(0, [4, 17]), "lane 1 note 0: length 17"),
    ("fraction position", lambda r: r["map"][0].__setitem__(0, [0.5, 16]), "position 0.5"),
    ("negative position", lambda r: r["map"][1].__setitem__(0, [-4, 16]), "position -4"),
    ("lane out of order", lambda r: r["map"][1].reverse(), "time order"),
    ("twice at one position", lambda r: r["map"][1].insert(1, [4, 16]), "same position"),
    ("note inside a hold", lambda r: r["map"][1].insert(1, [9, 16]),
     "position 9): lies inside the hold of lane 0 note 1 (positions 8 to 16)"),
    ("note at a hold's start", lambda r: r["map"][1].insert(1, [8, 16]), "inside the hold"),
    ("not a note", lambda r: r["map"][0].__setitem__(2, 20), "not an array"),
]


class LintResource(unittest.TestCase):
    def test_a_clean_resource_passes(self):
        self.assertEqual(beatmap_lint.lint_resource(GOOD), [])
        # A note right at the end of a hold is fine: the hold is over.
        res = with_change(lambda r: r["map"][1].insert(1, [16, 16]))
        res["map"][1].sort()
        self.assertEqual(beatmap_lint.lint_resource(res), [])

    def test_each_fault_is_reported_with_its_place(self):
        for what, change, expected in FAULTS:
            with self.subTest(what):
                problems = beatmap_lint.lint_resource(with_change(change))
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_medium_and_hard_keep_the_easy_tempo(self):
        hard = with_change(lambda r: r.update(bpm=121))
        problems = beatmap_lint.lint_set({"ez": GOOD, "md": GOOD, "hd": hard}, "beats/x/trk")
        self.assertEqual(len(problems), 1)
        self.assertIn("beats/x/trk_hd: field bpm: 121 differs", problems[0])


class LintWarnings(unittest.TestCase):
    def test_what_the_game_plays_otherwise_is_warned_of(self):
        # (what, bpm, notes of lane 0, notes of lane 1, pieces of the warnings)
        cases = [
            ("a clean map", 120, [[0, 16], [8, 2]], [[4, 16]], []),
            ("lengths 9 and 15", 120, [[0, 9], [8, 15]], [[4, 16], [12, 8]],
             ["note 0 (position 0): length 9 is a long platform held for one tick",
              "note 1 (position 8): length 15 is a long platform"]),
            ("one position in both lanes", 120, [[0, 16]], [[0, 16]], ["positions 0 and 0: 0.0 ms apart"]),
            ("a tick shorter than an update", 1000, [[0, 16]], [[1, 16]], ["positions 0 and 1: 15.0 ms apart"]),
            ("a tick of exactly an update", 900, [[0, 16]], [[1, 16]], []),
        ]
        for what, bpm, left, right, expected in cases:
            with self.subTest(what):
                res = dict(GOOD, bpm=bpm, map=[left, right])
                self.assertEqual(beatmap_lint.lint_resource(res), [])
                warnings = beatmap_lint.warnings_of(res)
                self.assertEqual(len(warnings), len(expected), warnings)
                for piece in expected:
                    self.assertTrue(any(piece in w for w in warnings), warnings)

    def test_warnings_do_not_fail_the_run(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "1_ez.json")
            with open(path, "w") as f:
                json.dump(dict(GOOD, map=[[[0, 12]], [[4, 16]]]), f)
            run = subprocess.run([sys.executable, beatmap_lint.__file__, path], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0)
            self.assertIn(f"{path}: warning: lane 0 note 0 (position 0): length 12", run.stdout)


class LintDataDir(unittest.TestCase):
    def test_a_track_without_its_resources_fails_the_run(self):
        with tempfile.TemporaryDirectory() as data:
            folder = os.path.join(data, "beats", "vanilla", "001")
            os.makedirs(folder)
            open(os.path.join(folder, "1.mp3"), "wb").close()
            for level in ("_ez", "_md"):
                with open(os.path.join(folder, "1" + level + ".json"), "w") as f:
                    json.dump(GOOD, f)
            run = subprocess.run([sys.executable, beatmap_lint.__file__, "--data-dir", data],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("1_hd.json: missing", run.stdout)


def nested_note(depth):
    """GOOD with its first note wrapped so that the document nests `depth`
    arrays and objects deep (the resource itself is 4 deep)."""
    text = json.dumps(GOOD)
    note = "[0, 16]"
    return text.replace(note, "[" * (depth - 4) + note + "]" * (depth - 4), 1)


class LintTooDeep(unittest.TestCase):
    def test_the_game_limit_is_the_lint_limit(self):
        # (what, text, refused as too deep)
        cases = [
            ("at the limit", nested_note(64), False),
            ("one past it", nested_note(65), True),
            ("brackets inside texts", json.dumps(dict(GOOD, artist="[{" * 100 + "\\\"[")), False),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for what, text, refused in cases:
                with self.subTest(what):
                    path = os.path.join(folder, "1_ez.json")
                    with open(path, "w") as f:
                        f.write(text)
                    problems = beatmap_lint.lint_files([path])
                    deep = [p for p in problems if "nested more than 64 levels deep" in p]
                    self.assertEqual(deep, [f"{path}: cannot read: is nested more than 64 levels deep"]
                                     if refused else [], problems)

    def test_a_note_nested_sixty_thousand_deep_is_one_line(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "1_ez.json")
            with open(path, "w") as f:
                f.write(nested_note(60000))
            run = subprocess.run([sys.executable, beatmap_lint.__file__, path], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertEqual(run.stderr, "")
            self.assertEqual(run.stdout, f"{path}: cannot read: is nested more than 64 levels deep\n")


if __name__ == "__main__":
    unittest.main()
