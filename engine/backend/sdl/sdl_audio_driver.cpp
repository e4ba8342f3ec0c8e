/*
 * Plays streams as voices on SDL_mixer and tells for each one which second of it is being heard.
 * play() files a voice in `voices_` and sends it to the single music player or to a mixer channel;
 * the other calls look it up by id, and update(), run once a frame, ends finished voices and moves
 * the music clocks. Music positions are stored as of `lastUpdate_`, so code that stores one
 * outside update() also resets that time. Nothing here locks `voices_`: the audio callback touches
 * nothing but `mixBufferBytes`, and calls on an open driver belong on one thread. The mixer and
 * that counter are global to the process, so one driver is meant to be open at a time.
 */
#include "engine/backend/sdl/sdl_audio_driver.h"

#include "engine/backend/sdl/alsa_quiet.h"
#include "engine/backend/sdl/output_latency.h"
#include "engine/core/log.h"
#include "engine/servers/audio_stream.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Bytes the mixer asked for in one callback: the device buffer it got.
std::atomic<int> mixBufferBytes{0};

// Runs inside the mixer's callback, normally on SDL's audio thread, hence the atomic. Relaxed
// order is enough because no other data is published along with the number.
void SDLCALL noteBufferSize(void*, Uint8*, int len) {
    mixBufferBytes.store(len, std::memory_order_relaxed);
}

// SDL keeps the sample width in bits in the low byte of the format: AUDIO_S16SYS gives 16, so 2
// bytes, and 4 bytes for a stereo frame.
int bytesPerSample(Uint16 format) {
    return SDL_AUDIO_BITSIZE(format) / 8;
}

bool openMixer(const SdlAudioDriver::Options& o, std::string& error) {
    // The final 0 allows no changes to the format: SDL converts for a device that differs, so the
    // mixer stays at 16-bit samples, which the resampling in pcmFor() depends on.
    if (Mix_OpenAudioDevice(o.sampleRate, AUDIO_S16SYS, 2, o.bufferFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SdlAudioDriver> SdlAudioDriver::open(const Options& options, std::string& error,
                                                     std::vector<std::string>* lines) {
    std::unique_ptr<SdlAudioDriver> d(new SdlAudioDriver());
    d->options_ = options;
    d->held_ = lines;
    bool opened = false;
    if (!options.forceDummyDevice) {
        AlsaQuiet quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
        } else if (!(opened = openMixer(options, error))) {
            // Audio has to be shut down before the dummy attempt: SDL counts initialisations, and
            // a second one on a running subsystem would keep the current driver and pass over the
            // hint.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        if (!opened) {
            d->say("audio: no sound device (" + error + "); the game goes on silent, on SDL's dummy driver");
        }
    }
    if (!opened) {
        // The override priority beats a driver named in the environment. SDL reads the hint while
        // it starts audio, so it can be reset straight afterwards without affecting this device.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!started || !openMixer(options, error)) {
            error = "cannot open even the dummy sound driver: " + std::string(SDL_GetError());
            if (started) {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
            return nullptr;
        }
        d->dummy_ = true;
    }
    // MP3 for the game's tracks; the others for the player's own songs.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_OPUS);
    // From here on the mixer's own figures count, not the requested ones: offsets, frame counts
    // and latency are all worked out from them.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    d->rate_ = rate;
    d->channels_ = channels;
    d->bytesPerFrame_ = bytesPerSample(format) * channels;
    Mix_AllocateChannels(16);
    // Indexed by channel number, so it must stay as long as the mixer's channel list. 0 means no
    // owner, which works because voice ids start at 1.
    d->channelOwner_.assign(16, 0);
    // Cleared before the hook goes in: a size left by an earlier driver would end the wait below
    // at once and be reported as this device's.
    mixBufferBytes.store(0);
    Mix_SetPostMix(noteBufferSize, nullptr);
    d->lastUpdate_ = d->now();
    // The first callback tells the buffer the device really got; it comes
    // within a buffer's time, so wait for it briefly to say it at once.
    for (int i = 0; i < 100 && mixBufferBytes.load() == 0; ++i) {
        // At most 100 waits of 2 ms, about 0.2 s. If no callback has come by then, update() makes
        // the report later.
        SDL_Delay(2);
    }
    d->reportLatency();
    // `lines` belongs to the caller and may be gone after this call, so later messages go to the
    // log.
    d->held_ = nullptr;
    return d;
}

void SdlAudioDriver::say(const std::string& line) {
    if (held_ != nullptr) {
        held_->push_back(line);
    } else {
        logError(line);
    }
}

// Everything is halted first, because the channels read straight from the voices' PCM and the
// player from the streams' bytes. Players and chunks are then freed while the mixer is still open,
// and the PCM goes with the voices. Freeing a view releases the chunk alone, not the samples it
// points at.
SdlAudioDriver::~SdlAudioDriver() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, v] : voices_) {
        if (v.player != nullptr) {
            Mix_FreeMusic(v.player);
        }
        if (v.view != nullptr) {
            Mix_FreeChunk(v.view);
        }
    }
    voices_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioDriver::now() const {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// An ended voice counts as missing, so calls with an old id do nothing instead of reaching a
// channel that has since gone to another sound.
SdlAudioDriver::Voice* SdlAudioDriver::find(VoiceId id) {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.active ? &it->second : nullptr;
}

const SdlAudioDriver::Voice* SdlAudioDriver::find(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.active ? &it->second : nullptr;
}

// Gain 0.5 gives 64 of 128; gains above 1 are cut to 128, since the mixer cannot amplify.
int SdlAudioDriver::volumeOf(double gain) {
    return std::clamp(int(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// Returns the stream as PCM in the mixer's format at the given pitch, or nullptr when it cannot be
// decoded. Pitches are rounded to hundredths, so 1.254 and 1.25 share the entry with key 125.
// Another pitch than 100 first calls this method again for the normal decode, which is thereby
// cached too.
std::shared_ptr<SdlAudioDriver::Pcm> SdlAudioDriver::pcmFor(const std::shared_ptr<const AudioStream>& stream,
                                                            double pitch) {
    int key = std::max(1, int(std::lround(pitch * 100)));
    // Forget decodes of streams nobody holds any more.
    for (auto it = pcmCache_.begin(); it != pcmCache_.end();) {
        // This has to come before the lookup: the key is a bare address, and a new stream may be
        // allocated where a freed one was and would then get the wrong sound.
        it = it->second.first.expired() ? pcmCache_.erase(it) : std::next(it);
    }
    if (auto it = pcmCache_.find({stream.get(), key}); it != pcmCache_.end()) {
        return it->second.second;
    }
    std::shared_ptr<Pcm> pcm;
    if (key != 100) {
        // Resampled from the decode at normal speed, by linear interpolation.
        auto normal = pcmFor(stream, 1.0);
        if (!normal) {
            return nullptr;
        }
        const auto* in = reinterpret_cast<const int16_t*>(normal->bytes.data());
        // At key 150 the step is 1.5: 3000 frames shrink to 2000, and output frame 3 reads
        // position 4.5, halfway between input frames 4 and 5.
        double step = double(key) / 100.0;
        size_t frames = size_t(double(normal->frames) / step);
        pcm = std::make_shared<Pcm>();
        pcm->frames = frames;
        pcm->bytes.resize(frames * size_t(bytesPerFrame_));
        auto* out = reinterpret_cast<int16_t*>(pcm->bytes.data());
        auto ch = size_t(channels_);
        for (size_t f = 0; f < frames; ++f) {
            double at = double(f) * step;
            size_t i = std::min(size_t(at), normal->frames - 1);
            // The last frame is blended with itself rather than with memory past the end. With no
            // input frames the loop does not run, so `frames - 1` cannot wrap.
            size_t j = std::min(i + 1, normal->frames - 1);
            double t = at - double(i);
            for (size_t c = 0; c < ch; ++c) {
                out[f * ch + c] = int16_t(std::lround(in[i * ch + c] * (1 - t) + in[j * ch + c] * t));
            }
        }
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(stream->bytes().data(), int(stream->bytes().size()));
        Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (chunk == nullptr) {
            logError("audio: cannot decode " + stream->path() + ": " + Mix_GetError());
            return nullptr;
        }
        pcm = std::make_shared<Pcm>();
        // The samples are copied out so that the mixer's chunk can be freed here and the PCM be
        // shared by several voices.
        pcm->bytes.assign(chunk->abuf, chunk->abuf + chunk->alen);
        pcm->frames = chunk->alen / Uint32(bytesPerFrame_);
        Mix_FreeChunk(chunk);
    }
    // The stream is held weakly: the cache must not keep it alive, and its expiry is what marks
    // the entry for removal.
    pcmCache_[{stream.get(), key}] = {stream, pcm};
    return pcm;
}

// Returns 0 for a missing stream, otherwise a fresh id, even when the sound cannot be started;
// isActive() then tells that the voice has ended.
VoiceId SdlAudioDriver::play(std::shared_ptr<const AudioStream> stream, double fromSeconds, double gain,
                             double pitchScale, bool paused) {
    if (!stream) {
        return 0;
    }
    VoiceId id = nextId_++;
    Voice v;
    v.stream = std::move(stream);
    v.length = v.stream->length();
    // Compressed sounds long enough to be music stream through the music
    // player; WAV effects and short sounds are mixed from memory.
    v.music = v.stream->format() != AudioStream::Format::WAV && v.length >= options_.musicMinSeconds;
    v.gain = gain;
    v.pitch = pitchScale > 0 ? pitchScale : 1;
    v.paused = paused;
    // All three positions start at the same place, because takePlayer() goes by `held` and
    // startChannel() by `base`.
    v.held = v.smoothed = v.base = std::clamp(fromSeconds, 0.0, v.length);
    // Stored before it is started; std::map leaves its entries where they are, so the reference
    // stays good.
    Voice& placed = voices_.emplace(id, std::move(v)).first->second;
    if (placed.held >= placed.length && placed.length > 0) {
        placed.active = false;
        return id;
    }
    // A voice that starts paused waits off the mixer until it is resumed.
    if (!paused) {
        if (placed.music) {
            takePlayer(id, placed);
        } else {
            startChannel(id, placed);
        }
    }
    return id;
}

void SdlAudioDriver::releasePlayer(Voice& v) {
    if (!v.current) {
        return;
    }
    // Read while `current` is still set: afterwards musicPosition() would just return the old
    // `held`.
    v.held = musicPosition(v);
    Mix_HaltMusic();
    Mix_FreeMusic(v.player);
    v.player = nullptr;
    v.current = false;
    // `held` is now right as of this moment. With the older time kept, the next update() would add
    // the same stretch again.
    lastUpdate_ = now();
}

void SdlAudioDriver::takePlayer(VoiceId id, Voice& v) {
    if (Voice* other = find(currentMusic_); other != nullptr && currentMusic_ != id) {
        releasePlayer(*other);
    }
    // Claimed even if the bytes are missing: update() lets a waiting voice in only while it is
    // still the one named here, so a later track can take its turn away.
    currentMusic_ = id;
    if (!v.stream->ready()) {
        // A late track whose bytes are still on their way: it keeps time
        // silently, as a displaced voice does, and takes the player in
        // update() once they are here.
        v.waiting = true;
        return;
    }
    v.waiting = false;
    // The player reads from the stream's own bytes as it goes, so the voice's shared pointer must
    // live at least as long as the player.
    SDL_RWops* rw = SDL_RWFromConstMem(v.stream->bytes().data(), int(v.stream->bytes().size()));
    v.player = rw != nullptr ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (v.player == nullptr) {
        logError("audio: cannot play " + v.stream->path() + ": " + Mix_GetError());
        v.active = false;
        return;
    }
    // The music volume belongs to the mixer, not to the track, so it is set anew at each change of
    // voice.
    Mix_VolumeMusic(volumeOf(v.gain));
    if (Mix_PlayMusic(v.player, 0) != 0) {
        logError("audio: cannot play " + v.stream->path() + ": " + Mix_GetError());
        Mix_FreeMusic(v.player);
        v.player = nullptr;
        v.active = false;
        return;
    }
    // Seeking works on music that is already playing, so it has to follow Mix_PlayMusic().
    if (v.held > 0) {
        Mix_SetMusicPosition(v.held);
    }
    v.current = true;
    v.smoothed = v.held;
    lastUpdate_ = now();
}

void SdlAudioDriver::startChannel(VoiceId id, Voice& v) {
    v.pcm = pcmFor(v.stream, v.pitch);
    if (!v.pcm) {
        v.active = false;
        return;
    }
    // Stream seconds to frames of the (resampled) PCM.
    auto offset = size_t(v.base * rate_ / v.pitch);
    // At 44100 Hz, base 3 and pitch 1.5 give frame 88200, because the faster copy is shorter. A
    // start at or past its end finishes the voice without a sound.
    if (offset >= v.pcm->frames) {
        v.active = false;
        return;
    }
    size_t byteOffset = offset * size_t(bytesPerFrame_);
    // The chunk points into the PCM without copying, so `v.pcm` may be dropped or replaced only
    // after stopChannel().
    v.view = Mix_QuickLoad_RAW(v.pcm->bytes.data() + byteOffset, Uint32(v.pcm->bytes.size() - byteOffset));
    int channel = Mix_PlayChannel(-1, v.view, 0);
    if (channel < 0) {
        // Every channel busy: make more.
        int more = int(channelOwner_.size()) * 2;
        // 16 channels become 32; those already sounding carry on, and the owner list grows by the
        // same amount.
        Mix_AllocateChannels(more);
        channelOwner_.resize(size_t(more), 0);
        channel = Mix_PlayChannel(-1, v.view, 0);
    }
    if (channel < 0) {
        Mix_FreeChunk(v.view);
        v.view = nullptr;
        v.active = false;
        return;
    }
    Mix_Volume(channel, volumeOf(v.gain));
    // The mixer only reuses a channel whose sound has ended.
    if (Voice* previous = find(channelOwner_[size_t(channel)]); previous != nullptr && previous != &v) {
        // That sound ended before update() noticed. Its voice must let go of the number, which now
        // stands for the new sound.
        previous->channel = -1;
        previous->active = false;
    }
    channelOwner_[size_t(channel)] = id;
    v.channel = channel;
    v.segmentStart = SDL_GetPerformanceCounter();
}

// Leaves `base` alone: a caller that wants to go on from the same place must read effectPosition()
// first, as it needs the channel.
void SdlAudioDriver::stopChannel(Voice& v) {
    if (v.channel >= 0) {
        Mix_HaltChannel(v.channel);
        channelOwner_[size_t(v.channel)] = 0;
        v.channel = -1;
    }
    if (v.view != nullptr) {
        Mix_FreeChunk(v.view);
        v.view = nullptr;
    }
}

void SdlAudioDriver::stop(VoiceId id) {
    Voice* v = find(id);
    if (v == nullptr) {
        return;
    }
    if (v->music) {
        releasePlayer(*v);
    } else {
        stopChannel(*v);
    }
    v->active = false;
    v->pcm.reset();
}

double SdlAudioDriver::effectPosition(const Voice& v) const {
    if (v.channel < 0 || v.paused) {
        return v.base;
    }
    double elapsed =
        double(SDL_GetPerformanceCounter() - v.segmentStart) / double(SDL_GetPerformanceFrequency());
    // Real time is scaled to stream time: from base 2, one second at pitch 1.5 gives 3.5.
    return std::min(v.length, v.base + elapsed * v.pitch);
}

double SdlAudioDriver::musicPosition(const Voice& v) const {
    if (!v.current) {
        return v.held;
    }
    if (v.paused) {
        return v.smoothed;
    }
    // Between updates the clock runs on from the last smoothed value, so two calls within a frame
    // can differ slightly.
    return std::min(v.length, v.smoothed + (now() - lastUpdate_));
}

void SdlAudioDriver::setPaused(VoiceId id, bool paused) {
    Voice* v = find(id);
    if (v == nullptr || v->paused == paused) {
        return;
    }
    if (v->music) {
        if (v->current) {
            // Taken before `paused` changes, since musicPosition() depends on it. On pausing this
            // banks the time played; on resuming it returns the frozen value, and the new
            // `lastUpdate_` leaves the pause out.
            v->smoothed = musicPosition(*v);
            lastUpdate_ = now();
            paused ? Mix_PauseMusic() : Mix_ResumeMusic();
            v->paused = paused;
        } else {
            v->paused = paused;
            if (!paused) {
                takePlayer(id, *v);
            }
        }
        return;
    }
    // The same order as for music: the position is banked under the old state, and on resuming
    // `segmentStart` begins a new stretch from it.
    v->base = effectPosition(*v);
    v->paused = paused;
    if (v->channel >= 0) {
        if (paused) {
            Mix_Pause(v->channel);
        } else {
            Mix_Resume(v->channel);
            v->segmentStart = SDL_GetPerformanceCounter();
        }
    } else if (!paused) {
        startChannel(id, *v);
    }
}

void SdlAudioDriver::setGain(VoiceId id, double gain) {
    Voice* v = find(id);
    if (v == nullptr) {
        return;
    }
    // Kept even while the voice is off the mixer; takePlayer() and startChannel() apply it when it
    // gets there.
    v->gain = gain;
    if (v->music && v->current) {
        Mix_VolumeMusic(volumeOf(gain));
    } else if (!v->music && v->channel >= 0) {
        Mix_Volume(v->channel, volumeOf(gain));
    }
}

void SdlAudioDriver::setPitchScale(VoiceId id, double pitchScale) {
    Voice* v = find(id);
    if (v == nullptr || pitchScale <= 0 || v->pitch == pitchScale) {
        return;
    }
    if (v->music) {
        v->pitch = pitchScale; // kept, not applied: the music player has no speed control
        return;
    }
    // Go on from the same place in the stream with the PCM of the new pitch.
    v->base = effectPosition(*v);
    // A voice that was started paused has no channel yet; it just takes the new pitch and gets its
    // PCM when resumed.
    bool wasOnMixer = v->channel >= 0;
    stopChannel(*v);
    v->pitch = pitchScale;
    if (wasOnMixer) {
        startChannel(id, *v);
        // A newly played channel starts running, so a paused voice has to be paused again.
        if (v->paused && v->channel >= 0) {
            Mix_Pause(v->channel);
        }
    }
}

double SdlAudioDriver::position(VoiceId id) const {
    const Voice* v = find(id);
    if (v == nullptr) {
        return 0;
    }
    return v->music ? musicPosition(*v) : effectPosition(*v);
}

bool SdlAudioDriver::isActive(VoiceId id) const {
    return find(id) != nullptr;
}

// Looks in the map directly, so the answer holds for ended voices too.
bool SdlAudioDriver::isMusic(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.music;
}

std::vector<VoiceId> SdlAudioDriver::activeVoices() const {
    std::vector<VoiceId> ids;
    for (const auto& [id, v] : voices_) {
        if (v.active) {
            ids.push_back(id);
        }
    }
    return ids;
}

int SdlAudioDriver::mixerVolume(VoiceId id) const {
    const Voice* v = find(id);
    if (v == nullptr) {
        return -1;
    }
    if (v->music) {
        return v->current ? Mix_VolumeMusic(-1) : -1;
    }
    return v->channel >= 0 ? Mix_Volume(v->channel, -1) : -1;
}

void SdlAudioDriver::reportLatency() {
    if (latencyReported_) {
        return;
    }
    int bytes = mixBufferBytes.load(std::memory_order_relaxed);
    if (bytes <= 0) {
        return;
    }
    latencyReported_ = true;
    // 2048 bytes at 4 bytes a frame are 512 frames.
    int frames = bytes / bytesPerFrame_;
    char line[200];
    std::snprintf(line, sizeof line,
                  "audio: %s%s at %d Hz, %d channels, %d-frame buffer (%.1f ms output latency)",
                  SDL_GetCurrentAudioDriver(), dummy_ ? " (silent)" : "", rate_, channels_, frames,
                  1000.0 * outputLatency());
    say(line);
}

double SdlAudioDriver::outputLatency() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    // With 512 frames at 44100 Hz on ALSA, one buffer is 11.6 ms and the result 23.2 ms plus the
    // reported delay. Before the first callback the buffer is 0 and the reported delay alone
    // remains.
    return outputLatencyOf({driver != nullptr ? driver : "",
                            mixBufferBytes.load(std::memory_order_relaxed) / bytesPerFrame_, rate_,
                            reportedDelay_});
}

void SdlAudioDriver::setReportedDelay(double seconds) {
    reportedDelay_ = std::max(0.0, seconds);
}

void SdlAudioDriver::setDeviceRunning(bool running) {
    if (running == deviceRunning_) {
        return;
    }
    deviceRunning_ = running;
    if (!running) {
        return;
    }
    // The decoder stood still while the device was suspended: take it to the
    // time the music has kept meanwhile.
    if (Voice* v = find(currentMusic_); v != nullptr && v->current && v->player != nullptr) {
        v->smoothed = musicPosition(*v);
        Mix_SetMusicPosition(v->smoothed);
        lastUpdate_ = now();
    }
}

double SdlAudioDriver::heardPosition(double mixed, double latency) const {
    // Say `mixed` is 10 s, the buffer 0.02, `played` 0.005 and the latency 0.05: the device is at
    // 9.985, and the remaining 0.03 of latency gives 9.955. With no usable clock the plain
    // subtraction below gives 9.95.
    if (options_.playedSinceLastMix && bytesPerFrame_ > 0 && rate_ > 0) {
        const double played = options_.playedSinceLastMix();
        const double buffer = double(mixBufferBytes.load(std::memory_order_relaxed) / bytesPerFrame_) / rate_;
        if (std::isfinite(played) && buffer > 0) {
            // The last buffer handed over ends at `mixed` and begins
            // `buffer` before it; the device is `played` into it (negative
            // while the one before still plays). Past its end the device
            // has run dry: what it plays stops there. The rest of the
            // latency lies beyond the device's clock.
            return std::min(mixed, mixed - buffer + played) - std::max(0.0, latency - buffer);
        }
    }
    return mixed - latency;
}

// Goes by the real clock and ignores the frame's delta, which need not match the time the device
// has played.
void SdlAudioDriver::update(double) {
    double t = now();
    double realDelta = t - lastUpdate_;
    reportLatency();
    double latency = outputLatency();
    for (auto& [id, v] : voices_) {
        if (!v.active) {
            continue;
        }
        if (!v.music) {
            if (v.channel >= 0 && !v.paused && Mix_Playing(v.channel) == 0) {
                stopChannel(v);
                // Put at the end so that the ended voice keeps a final place; then the PCM is let
                // go, after the view on it.
                v.base = v.length;
                v.active = false;
                v.pcm.reset();
            }
            continue;
        }
        if (!v.current) {
            // `held` has been counting during the wait, so the track joins where it would have
            // been by now.
            if (v.waiting && !v.paused && currentMusic_ == id && v.stream->ready()) {
                takePlayer(id, v);
                continue;
            }
            // Displaced from the player while playing (or waiting for its
            // bytes): keep time silently.
            if (!v.paused) {
                v.held += realDelta;
                if (v.held >= v.length) {
                    v.held = v.length;
                    v.active = false;
                }
            }
            continue;
        }
        if (v.paused) {
            continue;
        }
        // If this step would reach the end, the voice falls through to the block below and ends
        // there, as the stalled decoder will not report it.
        if (!deviceRunning_ && v.smoothed + realDelta < v.length) {
            // Nothing is decoded while the device is suspended: real time.
            v.smoothed += realDelta;
            continue;
        }
        if (Mix_PlayingMusic() == 0 || !deviceRunning_) {
            Mix_FreeMusic(v.player);
            v.player = nullptr;
            v.current = false;
            v.held = v.length;
            v.active = false;
            // The player is left free: a displaced voice goes on silently until setPaused()
            // resumes it.
            currentMusic_ = 0;
            continue;
        }
        // What is heard trails the decoder by the output latency. Small
        // differences are eased in so the clock moves evenly; a large one
        // (a seek, a stall) is taken at once.
        double heard = std::max(0.0, heardPosition(Mix_GetMusicPosition(v.player), latency));
        double expected = v.smoothed + realDelta;
        double error = heard - expected;
        // From 5.000 with a step of 0.016 the clock expects 5.016; heard 5.036 is 0.020 off, and a
        // tenth of that gives 5.018. Heard 5.200 is more than 0.1 off and is taken as it is.
        v.smoothed = std::abs(error) > 0.1 ? heard : expected + error * 0.1;
        v.smoothed = std::clamp(v.smoothed, 0.0, v.length);
    }
    // The time read at the start, not a fresh one, so that what the loop itself took counts in the
    // next step.
    lastUpdate_ = t;
}

} // namespace engine
