"""Renders note events to a mastered, aligned MP3.

FluidSynth renders the MIDI file to float WAV; SoX sets the loudness, limits
the peaks and cuts the start so that the first cue sounds exactly at its tick
time; LAME encodes with its LAME tag, so decoders drop the encoder delay and
padding; libmpg123 decodes the result to check it.

Phones play music through one small speaker: the left and right channels are
summed and nothing much below 300 Hz is heard. Several General MIDI presets
are stereo sample pairs whose sides cancel in that sum, and FluidSynth's
chorus puts its two sides in opposite phase. So the chorus stays off, and the
melodic parts are rendered on their own and folded to one channel before
they are placed in the stereo picture; the mastering step measures what the
mono sum keeps and refuses a track that loses too much.
"""
import array
import math
import os
import re
import subprocess

import midi
import mp3decode

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
LEAD_IN_BEATS = 1
TARGET_LOUDNESS = -15.0   # K-weighted RMS in dB, the loudness all tracks share
PEAK_CEILING = -1.0       # dBFS, after decoding
LIMIT_DB = -2.0           # the limiter's ceiling before encoding
MONO_LOSS_LIMIT = 2.0     # dB the high-passed mono sum may lose against the stereo level
PHONE_HIGHPASS = 300      # Hz, about the lowest a phone speaker plays
FADE_IN_S = 0.001         # the first cue starts the file: no click at its first sample
# Parts rendered alone and folded to one channel (their samples are stereo
# pairs on most melodic presets).
FOLDED_PARTS = ("lead", "pad", "sparkle", "comp")
ONSET_RATIO = 0.1         # an onset is the first sample above a tenth of the first attack's peak
LAME_ARGS = ["--quiet", "--cbr", "-b", "192", "-q", "2", "-m", "j", "--noreplaygain"]


def tool_versions():
    out = []
    for cmd in (["fluidsynth", "--version"], ["lame", "--version"], ["sox", "--version"],
                ["aubioonset", "--help"]):
        r = subprocess.run(cmd, capture_output=True, text=True)
        out.append((r.stdout + r.stderr).splitlines()[0] if (r.stdout + r.stderr) else "")
    out.append(str(os.path.getsize(SOUNDFONT)))
    return out


def run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"{cmd[0]} failed: {r.stderr.strip()[:400]}")
    return r


def _midi_part(p):
    notes = [(int(round(t * midi.PULSES_PER_TICK)), int(round(d * midi.PULSES_PER_TICK)),
              pitch, vel) for t, d, pitch, vel in p.notes]
    return dict(channel=p.channel, program=p.program, volume=p.volume, pan=p.pan,
                reverb=p.reverb, chorus=p.chorus, notes=notes,
                bends=[(int(round(t * midi.PULSES_PER_TICK)), v) for t, v in p.bends])


def _synth(midi_parts, bpm, workdir, name, centre=False):
    mid = os.path.join(workdir, name + ".mid")
    wav = os.path.join(workdir, name + ".raw.wav")
    if centre:
        midi_parts = [dict(mp, pan=64) for mp in midi_parts]
    midi.write_midi(mid, bpm, midi_parts, lead_in_pulses=LEAD_IN_BEATS * midi.PPQ)
    run(["fluidsynth", "-ni", "-q", "-r", str(RATE), "-O", "float", "-T", "wav", "-F", wav,
         "-g", "0.3", "-C", "0", "-o", "synth.cpu-cores=1", "-o", "synth.polyphony=512",
         SOUNDFONT, mid])
    return wav


def pan_gains(pan):
    """Left and right gains of a mono signal at a MIDI pan (0..127): equal
    power, unity in both channels at the centre."""
    theta = max(0, min(127, pan)) / 127.0 * math.pi / 2
    return min(1.0, math.cos(theta) * math.sqrt(2)), min(1.0, math.sin(theta) * math.sqrt(2))


def render_midi(parts, bpm, workdir, name):
    """The parts rendered to one float stereo WAV. Folded parts are rendered
    alone at the centre, their left side taken as a mono signal (the left
    sample of a stereo pair, or the whole of a mono one) and panned to their
    place; the others are rendered together in stereo."""
    plain = [_midi_part(p) for p in parts if p.name not in FOLDED_PARTS and p.notes]
    folded = [p for p in parts if p.name in FOLDED_PARTS and p.notes]
    stems = []
    if plain or not folded:
        stems.append(_synth(plain or [_midi_part(parts[0])], bpm, workdir, name + "-band"))
    for p in folded:
        wav = _synth([_midi_part(p)], bpm, workdir, f"{name}-{p.name}", centre=True)
        left, right = pan_gains(p.pan)
        placed = os.path.join(workdir, f"{name}-{p.name}.placed.wav")
        run(["sox", wav, "-e", "floating-point", "-b", "32", placed, "remix",
             f"1v{left:.4f}", f"1v{right:.4f}"])
        os.remove(wav)
        stems.append(placed)
    out = os.path.join(workdir, name + ".raw.wav")
    if len(stems) == 1:
        os.replace(stems[0], out)
        return out
    cmd = ["sox", "-m"]
    for st in stems:
        cmd += ["-v", "1", st]
    run(cmd + ["-e", "floating-point", "-b", "32", out])
    for st in stems:
        os.remove(st)
    return out


def read_floats(path, start=0, frames=None, channels=1):
    """Samples of a WAV as floats through SoX (mono mix unless channels=2)."""
    cmd = ["sox", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", str(channels), "-"]
    if frames is not None:
        cmd += ["trim", f"{start}s", f"{frames}s"]
    elif start:
        cmd += ["trim", f"{start}s"]
    raw = subprocess.run(cmd, capture_output=True).stdout
    a = array.array("f")
    a.frombytes(raw[: len(raw) // 4 * 4])
    return a


def onset(samples, channels, start_frame, window_frames):
    """First frame at or after start_frame whose level passes ONSET_RATIO of the
    peak of the window that follows it. None when the window is silent."""
    lo = start_frame * channels
    hi = min(len(samples), (start_frame + window_frames) * channels)
    seg = samples[lo:hi]
    if not seg:
        return None
    peak = max(max(seg), -min(seg))
    if peak < 1e-4:
        return None
    thr = peak * ONSET_RATIO
    for i, x in enumerate(seg):
        if x > thr or x < -thr:
            return start_frame + i // channels
    return None


def stats(path, effects=()):
    r = subprocess.run(["sox", path, "-n", *effects, "stats"], capture_output=True, text=True)
    out = {}
    for line in r.stderr.splitlines():
        m = re.match(r"^(RMS lev dB|Pk lev dB)\s+(-?[\d.]+|-inf)", line)
        if m:
            out[m.group(1)] = float(m.group(2)) if m.group(2) != "-inf" else -200.0
    return out


def loudness(path):
    """K-weighted RMS level: a high-pass and a treble shelf before the RMS,
    close to how loud the ear finds music."""
    return stats(path, ["highpass", "60", "treble", "4", "1500"]).get("RMS lev dB", -200.0)


def mono_loss(path):
    """dB that the mono sum of a stereo file, high-passed like a phone
    speaker, loses against the stereo signal through the same filter: 0 for
    identical channels, 3 for unrelated ones, far more for opposed ones."""
    hp = ["highpass", str(PHONE_HIGHPASS)]
    stereo = stats(path, hp).get("RMS lev dB", -200.0)
    mono = stats(path, ["remix", "1v0.5,2v0.5", *hp]).get("RMS lev dB", -200.0)
    return stereo - mono


def band_share(path, band):
    """Share of a file's energy inside a band given as a SoX sinc filter
    ("-150" below 150 Hz, "2000-8000" between them)."""
    whole = stats(path).get("RMS lev dB", -200.0)
    part = stats(path, ["sinc", band]).get("RMS lev dB", -200.0)
    return 10 ** ((part - whole) / 10.0)


def master(raw_wav, out_mp3, workdir, name, lead_in_s, first_cue_s, length_s, fade_s=1.5,
           loudness_db=TARGET_LOUDNESS, limit=True, eq=()):
    """Masters raw_wav, whose track time 0 is meant to be at lead_in_s, into
    out_mp3 of length_s seconds, cut so that the first cue (at first_cue_s of
    the track) sounds exactly at its time, after the SoX effects `eq`.
    Returns the measured figures; refuses a track whose mono sum loses more
    than MONO_LOSS_LIMIT."""
    gained = os.path.join(workdir, name + ".gain.wav")
    final = os.path.join(workdir, name + ".final.wav")
    cue_frame = int(round(first_cue_s * RATE))
    frames = int(round(length_s * RATE))
    gain = loudness_db - loudness(raw_wav)
    measured = {}
    peak_bound = False
    ceiling = LIMIT_DB
    for attempt in range(6):
        chain = [*eq, "gain", f"{gain:.3f}"]
        if limit:
            # A look-ahead limiter: its delay lets the gain come down before
            # the peak arrives; the cut below measures where the sound is.
            # Compand's transfer stops at 0 dBFS, so it works 12 dB down.
            h = 12.0
            chain = [*eq, "gain", f"{gain - h:.3f}", "compand", "0,0.15",
                     f"3:-80,-80,{ceiling - 5 - h:.1f},{ceiling - 5 - h:.1f},"
                     f"{-h:.1f},{ceiling - h:.1f},0,{ceiling - h:.1f}",
                     "0", "-90", "0.01", "gain", f"{h:.1f}"]
        run(["sox", "-R", raw_wav, "-b", "32", "-e", "floating-point", gained, *chain])
        # Where the first cue really sounds: FluidSynth starts events on its
        # 64-sample blocks and samples have their own attack.
        expect = int(round((lead_in_s + first_cue_s + (0.01 if limit else 0)) * RATE))
        probe = read_floats(gained, 0, expect + RATE // 2, 2)
        got = onset(probe, 2, max(0, expect - RATE // 20), RATE // 10)
        if got is None:
            raise RuntimeError(f"{name}: no sound at the first cue")
        start = got - cue_frame
        if start < 0:
            raise RuntimeError(f"{name}: the first cue is too early to align")
        run(["sox", "-R", gained, "-b", "16", final, "trim", f"{start}s", f"{frames}s",
             "fade", "q", f"{int(FADE_IN_S * RATE)}s", "fade", "t", "0", f"{frames}s",
             f"{int(fade_s * RATE)}s"])
        run(["lame", *LAME_ARGS, final, out_mp3 + ".tmp"])
        rate, ch, pcm = mp3decode.decode(out_mp3 + ".tmp")
        peak = max(max(pcm), -min(pcm))
        peak_db = 20 * math.log10(max(peak, 1e-9))
        loud = loudness(final)
        measured = dict(peak_db=round(peak_db, 2), loudness=round(loud, 2),
                        frames=len(pcm) // ch, rate=rate, channels=ch, gain=round(gain, 2))
        if peak_db > PEAK_CEILING - 0.05:
            # Bright mixes overshoot the limiter in the encoder: lower both.
            gain -= (peak_db - PEAK_CEILING) + 0.3
            ceiling -= (peak_db - PEAK_CEILING) + 0.2
            peak_bound = True
            continue
        # Loudness is matched while the peaks allow; the ceiling always wins.
        if abs(loud - loudness_db) > 0.6 and attempt < 3 and not (peak_bound and loud < loudness_db):
            gain += loudness_db - loud
            continue
        break
    else:
        raise RuntimeError(f"{name}: cannot bring the peak under {PEAK_CEILING} dBFS")
    loss = mono_loss(final)
    if loss > MONO_LOSS_LIMIT:
        raise RuntimeError(f"{name}: its mono sum above {PHONE_HIGHPASS} Hz loses {loss:.2f} dB "
                           f"(at most {MONO_LOSS_LIMIT} dB)")
    measured.update(mono_loss_db=round(loss, 2), low_share=round(band_share(final, "-150"), 3),
                    presence_share=round(band_share(final, "2000-8000"), 3))
    near = max(0, cue_frame - RATE // 20)
    first = onset(pcm, ch, near, RATE // 10)
    measured["first_onset_error_ms"] = round(((first if first is not None else -10**6) - cue_frame)
                                             * 1000.0 / RATE, 3)
    os.replace(out_mp3 + ".tmp", out_mp3)
    for p in (gained, final):
        os.remove(p)
    return measured


def effect(raw_wav, out_mp3, workdir, name, lead_in_s, length_s, peak_db=-3.0, fade_s=0.05):
    """A short sound: its first sound at sample 0, its peak at peak_db, the
    same in both channels (some General MIDI samples lean to one side)."""
    final = os.path.join(workdir, name + ".final.wav")
    expect = int(round(lead_in_s * RATE))
    probe = read_floats(raw_wav, 0, expect + RATE // 2, 2)
    got = onset(probe, 2, max(0, expect - RATE // 20), RATE // 5)
    if got is None:
        raise RuntimeError(f"{name}: silent")
    # Start a few samples before the onset, so the attack keeps its rise.
    start = max(0, got - 32)
    frames = int(round(length_s * RATE))
    run(["sox", "-R", raw_wav, "-b", "16", final, "trim", f"{start}s", f"{frames}s",
         "remix", "1v0.5,2v0.5", "1v0.5,2v0.5", "gain", "-n", f"{peak_db - 0.5:.2f}", "fade", "t", "0", f"{frames}s",
         f"{int(fade_s * RATE)}s"])
    run(["lame", *LAME_ARGS, final, out_mp3 + ".tmp"])
    rate, ch, pcm = mp3decode.decode(out_mp3 + ".tmp")
    peak = max(max(pcm), -min(pcm))
    os.replace(out_mp3 + ".tmp", out_mp3)
    os.remove(final)
    return dict(peak_db=round(20 * math.log10(max(peak, 1e-9)), 2), frames=len(pcm) // ch,
                rate=rate, channels=ch, seconds=round(len(pcm) / ch / rate, 3))


def loop(raw_wav, out_mp3, workdir, name, lead_in_s, loop_s, loudness_db):
    """The middle of three renderings of a loop, so that its start already
    carries the tail of the bar before it and the end meets the start."""
    final = os.path.join(workdir, name + ".final.wav")
    start = int(round((lead_in_s + loop_s) * RATE))
    frames = int(round(loop_s * RATE))
    cut = os.path.join(workdir, name + ".cut.wav")
    run(["sox", "-R", raw_wav, "-b", "32", "-e", "floating-point", cut, "trim", f"{start}s",
         f"{frames}s"])
    gain = loudness_db - loudness(cut)
    for _ in range(4):
        run(["sox", "-R", cut, "-b", "16", final, "gain", f"{gain:.3f}"])
        run(["lame", *LAME_ARGS, final, out_mp3 + ".tmp"])
        rate, ch, pcm = mp3decode.decode(out_mp3 + ".tmp")
        peak_db = 20 * math.log10(max(max(pcm), -min(pcm), 1e-9))
        if peak_db <= PEAK_CEILING - 0.05:
            break
        gain -= peak_db - PEAK_CEILING + 0.3
    else:
        raise RuntimeError(f"{name}: peak too high")
    os.replace(out_mp3 + ".tmp", out_mp3)
    for p in (final, cut):
        os.remove(p)
    return dict(peak_db=round(peak_db, 2), loudness=round(loudness_db, 2), frames=len(pcm) // ch,
                rate=rate, channels=ch, seconds=round(len(pcm) / ch / rate, 3))
