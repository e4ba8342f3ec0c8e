#pragma once
// Decodes a whole MP3 (or WAV) to PCM through SDL_mixer, for tools and
// content checks (onsets, lengths, silence), never for playback: the game
// streams its music. When no mixer is open, one is opened for the call on
// SDL's dummy driver, in stereo at the file's own sample rate, so it needs
// no sound device and nothing is resampled; when the game's mixer is open,
// its format is used (SDL's resampler may then drop a few milliseconds at
// the very end of a file at another rate).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PcmAudio {
    int rate = 0;
    int channels = 0;
    // Interleaved samples from -1 to 1.
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0.0; }
};

// Nothing (and the reason in `error`) when the bytes cannot be decoded.
std::optional<PcmAudio> decodeMp3ToPcm(std::string_view bytes, std::string* error = nullptr);

} // namespace engine
