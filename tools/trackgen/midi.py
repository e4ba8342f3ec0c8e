"""Writes Standard MIDI Files (format 1) from note events.

The composer works in ticks of a sixteenth note; the file uses 96 pulses per
quarter, so a sixteenth is 24 pulses and every event lands on a whole pulse.
"""
import struct

PPQ = 96
PULSES_PER_TICK = PPQ // 4


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def _track_chunk(events):
    """events: list of (pulse, order, bytes); order breaks ties so that
    note-offs come before note-ons at the same pulse."""
    events = sorted(events, key=lambda e: (e[0], e[1]))
    body = bytearray()
    now = 0
    for pulse, _, data in events:
        body += _varlen(pulse - now)
        body += data
        now = pulse
    body += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write_midi(path, bpm, parts, lead_in_pulses=0):
    """parts: list of dicts {channel, program, volume, pan, reverb, chorus,
    notes: [(start_pulse, length_pulses, pitch, velocity)]}.
    lead_in_pulses shifts every note later so the synthesizer has set up its
    channels before the first sound."""
    tempo = round(60_000_000 / bpm)
    conductor = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                 (0, 0, b"\xff\x58\x04\x04\x02\x18\x08")]
    chunks = [_track_chunk(conductor)]
    for part in parts:
        ch = part["channel"]
        ev = []
        setup = [(0xB0 | ch, 7, part.get("volume", 100)),
                 (0xB0 | ch, 10, part.get("pan", 64)),
                 (0xB0 | ch, 91, part.get("reverb", 40)),
                 (0xB0 | ch, 93, part.get("chorus", 0)),
                 (0xB0 | ch, 11, 127)]
        for status, cc, val in setup:
            ev.append((0, 0, bytes([status, cc, val])))
        # On channel 10 the program picks the drum kit.
        ev.append((0, 1, bytes([0xC0 | ch, part["program"]])))
        for start, length, pitch, vel in part["notes"]:
            s = start + lead_in_pulses
            e = s + max(1, length)
            ev.append((s, 3, bytes([0x90 | ch, pitch, max(1, min(127, vel))])))
            ev.append((e, 2, bytes([0x80 | ch, pitch, 0])))
        for pulse, value in part.get("bends", []):
            v = value + 8192
            ev.append((pulse + lead_in_pulses, 1, bytes([0xE0 | ch, v & 0x7F, v >> 7])))
        chunks.append(_track_chunk(ev))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ)
    data = header + b"".join(chunks)
    with open(path, "wb") as f:
        f.write(data)
