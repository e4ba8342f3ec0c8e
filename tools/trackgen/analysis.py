"""Listens to a finished track the way the charts and the report need it:
where its onsets are (aubio's onset detector, run on the decoded MP3 summed
to mono, as a phone plays it) and how loud it is (EBU R128 integrated
loudness)."""
import array
import bisect
import math
import os
import subprocess
import wave

# Spectral flux (it finds the hits inside a dense mix best of aubio's detectors)
# with aubio's default threshold 0.3, on a
# hop of 256 samples (5.8 ms) so that sixteenths at fast tempos stay apart.
ONSET_ARGS = ["-O", "specflux", "-B", "1024", "-H", "256", "-t", "0.3", "-M", "0.012"]


def write_mono_wav(path, rate, channels, pcm):
    """pcm: interleaved floats in [-1, 1]; written as 16-bit mono."""
    out = array.array("h")
    scale = 32767.0 / channels
    for i in range(0, len(pcm) - channels + 1, channels):
        x = sum(pcm[i:i + channels]) * scale
        out.append(32767 if x > 32767 else (-32767 if x < -32767 else int(x)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(out.tobytes())


def onsets(rate, channels, pcm, workdir):
    """Onset times in seconds of decoded samples."""
    wav = os.path.join(workdir, "onsets.wav")
    write_mono_wav(wav, rate, channels, pcm)
    r = subprocess.run(["aubioonset", "-i", wav, *ONSET_ARGS], capture_output=True, text=True)
    os.remove(wav)
    if r.returncode != 0:
        raise RuntimeError(f"aubioonset failed: {r.stderr.strip()[:300]}")
    return sorted(float(x) for x in r.stdout.split())


def nearest_gap(times, t):
    """Distance in seconds from t to the nearest of the sorted times."""
    i = bisect.bisect_left(times, t)
    best = math.inf
    for j in (i - 1, i):
        if 0 <= j < len(times):
            best = min(best, abs(times[j] - t))
    return best


def _k_weighting(rate):
    """The two biquads of the R128 K-weighting at a sample rate, as SoX
    biquad arguments: a high shelf around 1.7 kHz and a high-pass at 38 Hz."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    a = 10 ** (gain / 40)
    w0 = 2 * math.pi * f0 / rate
    cw, alpha = math.cos(w0), math.sin(w0) / (2 * q)
    shelf = [a * ((a + 1) + (a - 1) * cw + 2 * math.sqrt(a) * alpha),
             -2 * a * ((a - 1) + (a + 1) * cw),
             a * ((a + 1) + (a - 1) * cw - 2 * math.sqrt(a) * alpha),
             (a + 1) - (a - 1) * cw + 2 * math.sqrt(a) * alpha,
             2 * ((a - 1) - (a + 1) * cw),
             (a + 1) - (a - 1) * cw - 2 * math.sqrt(a) * alpha]
    f0, q = 38.13547087602444, 0.5003270373238773
    w0 = 2 * math.pi * f0 / rate
    cw, alpha = math.cos(w0), math.sin(w0) / (2 * q)
    hp = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha]
    return [["biquad", *[f"{c:.12g}" for c in shelf]], ["biquad", *[f"{c:.12g}" for c in hp]]]


def integrated_loudness(path):
    """EBU R128 integrated loudness (LUFS) of a stereo WAV: K-weighted 400 ms
    blocks overlapping by 75 %, gated at -70 LUFS and 10 LU under the mean."""
    rate = 44100
    effects = [e for stage in _k_weighting(rate) for e in stage]
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "2",
                          "-r", str(rate), "-", *effects], capture_output=True).stdout
    x = array.array("f")
    x.frombytes(raw[: len(raw) // 8 * 8])
    step = rate // 10  # 100 ms
    quarters = []
    for i in range(0, len(x) // 2 - step + 1, step):
        seg = x[2 * i: 2 * (i + step)]
        quarters.append(sum(v * v for v in seg) / step)
    blocks = [sum(quarters[i:i + 4]) / 4 for i in range(len(quarters) - 3)]

    def lufs(z):
        return -0.691 + 10 * math.log10(max(z, 1e-20))

    gated = [z for z in blocks if lufs(z) > -70]
    if not gated:
        return -200.0
    rel = lufs(sum(gated) / len(gated)) - 10
    gated = [z for z in gated if lufs(z) > rel]
    return lufs(sum(gated) / len(gated))
