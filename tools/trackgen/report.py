#!/usr/bin/env python3
"""Prints the table of the generated tracks from the reports the build leaves
under DATA/.trackgen: tempo, key, form, loudness, what the mono sum loses on
a phone speaker, and per chart (easy/medium/hard) notes per second, long
notes and the share of notes on an onset of the decoded audio.

Usage: report.py --data-dir DATA
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data-dir", required=True)
    args = parser.parse_args()
    import songs
    import special
    sheets = songs.VANILLA + songs.HELL + [special.TUTORIAL]
    print("| track | BPM | key | form | LUFS | mono loss dB | <150 Hz | 2-8 kHz "
          "| notes/s e/m/h | long e/m/h | on onsets e/m/h |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for sheet in sheets:
        path = os.path.join(args.data_dir, ".trackgen",
                            sheet["path"].replace("/", "_") + ".report.json")
        try:
            with open(path) as f:
                r = json.load(f)
        except OSError:
            print(f"| {sheet['name']} | (no report) |")
            continue
        lv = [r["levels"][k] for k in ("ez", "md", "hd")]
        nps = " / ".join(f"{x['per_second']:.2f}" for x in lv)
        longs = " / ".join(str(x["longs"]) for x in lv)
        heard = " / ".join(f"{x['onset_share'] * 100:.1f}" for x in lv)
        form = sheet.get("form_name") or "-".join(k[:2] for k in r["form"])
        print(f"| {r['name']} | {r['bpm']} | {r['key']} | {form} | {r['lufs']:.1f} "
              f"| {r['mono_loss_db']:.2f} | {r['low_share'] * 100:.0f} % "
              f"| {r['presence_share'] * 100:.0f} % "
              f"| {nps} | {longs} | {heard} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
