#include "classes/my_music/song_listener.h"

#include "classes/my_music/aubio_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>

namespace tumblepaw {

namespace {

// aubio works on a copy at about 22 kHz: onsets and beats need no more, and
// it halves the work for the usual 44.1 and 48 kHz files.
constexpr int LISTEN_RATE_FLOOR = 22050;
constexpr uint_t ONSET_WINDOW = 1024;
constexpr uint_t ONSET_HOP = 256;
constexpr uint_t TEMPO_WINDOW = 512;
constexpr uint_t TEMPO_HOP = 256;
// Loudness envelope used to place each onset and measure its sustain.
constexpr int ENVELOPE_BLOCK = 32;

// Debian's aubio does its FFTs through FFTW, whose planning (done when an
// onset detector or tracker is made or freed) must not run on two threads
// at once; two songs may be charted at the same time.
std::mutex& planningLock() {
    static std::mutex lock;
    return lock;
}

struct AubioDeleter {
    const AubioLibrary* aubio = nullptr;
    void operator()(aubio_onset_t* o) const {
        std::lock_guard guard(planningLock());
        aubio->delOnset(o);
    }
    void operator()(aubio_tempo_t* t) const {
        std::lock_guard guard(planningLock());
        aubio->delTempo(t);
    }
    void operator()(fvec_t* v) const { aubio->delFvec(v); }
};

std::vector<float> downsample(const std::vector<float>& mono, int factor) {
    if (factor <= 1) {
        return mono;
    }
    std::vector<float> out(mono.size() / static_cast<std::size_t>(factor));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float sum = 0.0f;
        for (int k = 0; k < factor; ++k) {
            sum += mono[i * static_cast<std::size_t>(factor) + static_cast<std::size_t>(k)];
        }
        out[i] = sum / static_cast<float>(factor);
    }
    return out;
}

// Root mean square loudness of each block of ENVELOPE_BLOCK samples.
std::vector<float> envelopeOf(const std::vector<float>& samples) {
    std::vector<float> env(samples.size() / ENVELOPE_BLOCK);
    for (std::size_t b = 0; b < env.size(); ++b) {
        double sum = 0.0;
        for (int k = 0; k < ENVELOPE_BLOCK; ++k) {
            const double s = samples[b * ENVELOPE_BLOCK + static_cast<std::size_t>(k)];
            sum += s * s;
        }
        env[b] = static_cast<float>(std::sqrt(sum / ENVELOPE_BLOCK));
    }
    return env;
}

// The detector reports an onset within a hop or so of where it begins; the
// envelope places it on the block where the loudness has made half its
// rise, a few milliseconds into the attack. (A lower mark falls into an
// MP3's pre-echo, which smears a hit up to a granule, 13 ms, before it.)
double placeOnset(const std::vector<float>& env, double blockSeconds, double roughSeconds) {
    const auto n = static_cast<long>(env.size());
    const long centre = std::lround(roughSeconds / blockSeconds);
    const long from = std::clamp(centre - static_cast<long>(0.030 / blockSeconds), 0L, n - 1);
    const long to = std::clamp(centre + static_cast<long>(0.020 / blockSeconds), 0L, n - 1);
    if (to - from < 2) {
        return roughSeconds;
    }
    long peak = from;
    for (long b = from; b <= to; ++b) {
        if (env[b] > env[peak]) {
            peak = b;
        }
    }
    long low = from;
    for (long b = from; b <= peak; ++b) {
        if (env[b] <= env[low]) {
            low = b;
        }
    }
    const float rise = env[peak] - env[low];
    if (rise <= 0.0f) {
        return roughSeconds;
    }
    for (long b = low; b <= peak; ++b) {
        if (env[b] >= env[low] + 0.5f * rise) {
            return static_cast<double>(b) * blockSeconds;
        }
    }
    return roughSeconds;
}

// How long a sound lasts: while its loudness stays above half its peak;
// or, where a struck sound starts together with a held one (a kick under
// a chord), above half the level left once the strike has died away, 80 ms
// in, if that is a fifth of the peak or more.
double sustainOf(const std::vector<float>& env, double blockSeconds, double seconds) {
    const auto n = static_cast<long>(env.size());
    long b = std::clamp(std::lround(seconds / blockSeconds), 0L, std::max(0L, n - 1));
    const long peakEnd = std::min(n, b + static_cast<long>(0.04 / blockSeconds) + 1);
    float peak = 0.0f;
    for (long k = b; k < peakEnd; ++k) {
        peak = std::max(peak, env[k]);
    }
    long k = b;
    while (k < n && (k < peakEnd || env[k] >= 0.5f * peak)) {
        ++k;
    }
    const long after = b + static_cast<long>(0.08 / blockSeconds);
    if (after < n && env[after] >= 0.2f * peak) {
        long held = after;
        while (held < n && env[held] >= 0.5f * env[after]) {
            ++held;
        }
        k = std::max(k, held);
    }
    return static_cast<double>(k - b) * blockSeconds;
}

double brightnessOf(const std::vector<float>& samples, int rate, double seconds) {
    const auto start = static_cast<std::size_t>(std::max(0.0, seconds) * rate);
    const std::size_t end = std::min(samples.size(), start + static_cast<std::size_t>(rate / 25));
    if (end <= start + 1) {
        return 0.0;
    }
    int changes = 0;
    for (std::size_t i = start + 1; i < end; ++i) {
        changes += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f) ? 1 : 0;
    }
    return static_cast<double>(changes) / static_cast<double>(end - start);
}

// The samples through a one-pole low-pass filter at `hertz`.
std::vector<float> lowPassed(const std::vector<float>& samples, int rate, double hertz) {
    std::vector<float> low(samples.size());
    const auto a = static_cast<float>(std::exp(-2.0 * std::numbers::pi * hertz / rate));
    float y = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        y = (1.0f - a) * samples[i] + a * y;
        low[i] = y;
    }
    return low;
}

// Root mean square of `band` over `length` seconds from a time.
double loudnessOf(const std::vector<float>& band, int rate, double seconds, double length) {
    const auto from = static_cast<std::size_t>(std::max(0.0, seconds) * rate);
    const std::size_t to = std::min(band.size(), from + static_cast<std::size_t>(length * rate));
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(band[i]) * band[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// How much louder a band is over the 50 ms after a time than over the
// 50 ms before it (up to 10 ms before, clear of the attack): the loudness
// of what starts there, not of what was sounding already (a hi-hat
// ticking over a held chord is as quiet as one alone).
double risenLoudnessOf(const std::vector<float>& band, int rate, double seconds) {
    constexpr double LENGTH = 0.05;
    return std::max(0.0, loudnessOf(band, rate, seconds, LENGTH) -
                             loudnessOf(band, rate, seconds - LENGTH - 0.01, LENGTH));
}

} // namespace

Listening listenToSong(const std::vector<float>& mono, int sampleRate,
                       const std::function<void(float)>& progress, const std::atomic<bool>* cancel) {
    Listening heard;
    const int factor = std::max(1, sampleRate / LISTEN_RATE_FLOOR);
    const std::vector<float> samples = downsample(mono, factor);
    const int rate = sampleRate / factor;
    heard.seconds = static_cast<double>(mono.size()) / sampleRate;

    std::string missing;
    const AubioLibrary* aubio = AubioLibrary::shared(missing);
    if (aubio == nullptr) {
        heard.fault = std::string(LISTENER_MISSING) + " (" + missing + ")";
        return heard;
    }
    const AubioDeleter deleter{aubio};
    std::unique_ptr<aubio_onset_t, AubioDeleter> onset(nullptr, deleter);
    std::unique_ptr<aubio_tempo_t, AubioDeleter> tempo(nullptr, deleter);
    {
        std::lock_guard guard(planningLock());
        onset.reset(aubio->newOnset("hfc", ONSET_WINDOW, ONSET_HOP, static_cast<uint_t>(rate)));
        tempo.reset(aubio->newTempo("default", TEMPO_WINDOW, TEMPO_HOP, static_cast<uint_t>(rate)));
    }
    std::unique_ptr<fvec_t, AubioDeleter> hop(aubio->newFvec(ONSET_HOP), deleter);
    std::unique_ptr<fvec_t, AubioDeleter> tempoHop(aubio->newFvec(TEMPO_HOP), deleter);
    std::unique_ptr<fvec_t, AubioDeleter> onsetOut(aubio->newFvec(1), deleter);
    std::unique_ptr<fvec_t, AubioDeleter> tempoOut(aubio->newFvec(1), deleter);
    if (!onset || !tempo || !hop || !tempoHop || !onsetOut || !tempoOut) {
        return heard;
    }
    aubio->onsetSetMinioiMs(onset.get(), 50.0f);

    struct Rough {
        double seconds;
        double strength;
    };
    std::vector<Rough> rough;
    std::vector<double> beats;
    const std::size_t hops = samples.size() / ONSET_HOP;
    for (std::size_t h = 0; h < hops; ++h) {
        if ((h & 255U) == 0) {
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                heard.cancelled = true;
                return heard;
            }
            if (progress) {
                progress(static_cast<float>(h) / static_cast<float>(hops));
            }
        }
        std::copy_n(samples.begin() + static_cast<long>(h * ONSET_HOP), ONSET_HOP, hop->data);
        aubio->onsetDo(onset.get(), hop.get(), onsetOut.get());
        if (onsetOut->data[0] != 0.0f) {
            rough.push_back({aubio->onsetGetLastS(onset.get()), aubio->onsetGetDescriptor(onset.get())});
        }
        {
            std::copy_n(hop->data, TEMPO_HOP, tempoHop->data);
            aubio->tempoDo(tempo.get(), tempoHop.get(), tempoOut.get());
            if (tempoOut->data[0] != 0.0f) {
                beats.push_back(aubio->tempoGetLastS(tempo.get()));
            }
        }
    }
    // The tracker's tempo: the median time between its beats (its own
    // running estimate wanders in the first seconds and in breaks).
    std::vector<double> gaps;
    for (std::size_t i = 1; i < beats.size(); ++i) {
        if (beats[i] > beats[i - 1]) {
            gaps.push_back(beats[i] - beats[i - 1]);
        }
    }
    if (!gaps.empty()) {
        auto mid = gaps.begin() + static_cast<long>(gaps.size() / 2);
        std::nth_element(gaps.begin(), mid, gaps.end());
        heard.trackerBpm = 60.0 / *mid;
    }
    heard.trackerBeats = std::move(beats);

    const std::vector<float> env = envelopeOf(samples);
    // The sound in three bands, split at about 150 Hz and 2 kHz: kicks and
    // bass; chords and tunes; cymbals and the snap of a snare.
    const std::vector<float> low = lowPassed(samples, rate, 150.0);
    std::vector<float> high = lowPassed(samples, rate, 2000.0);
    std::vector<float> middle(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        middle[i] = high[i] - low[i];
        high[i] = samples[i] - high[i];
    }
    const double blockSeconds = static_cast<double>(ENVELOPE_BLOCK) / rate;
    heard.onsets.reserve(rough.size());
    for (const Rough& r : rough) {
        HeardOnset o;
        o.seconds = env.empty() ? r.seconds : placeOnset(env, blockSeconds, r.seconds);
        o.strength = r.strength;
        o.sustain = env.empty() ? 0.0 : sustainOf(env, blockSeconds, o.seconds);
        o.brightness = brightnessOf(samples, rate, o.seconds);
        o.bass = loudnessOf(low, rate, o.seconds, 0.08);
        o.loudness = 0.0;
        for (const std::vector<float>* band :
             std::array<const std::vector<float>*, 3>{&low, &middle, &high}) {
            o.loudness += risenLoudnessOf(*band, rate, o.seconds);
        }
        heard.onsets.push_back(o);
    }
    if (progress) {
        progress(1.0f);
    }
    return heard;
}

} // namespace tumblepaw
