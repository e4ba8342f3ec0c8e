/*
 * Decodes a whole MP3 held in memory into float samples by having SDL_mixer load it as a chunk.
 * The mixer converts a chunk to its own output format, so the result has the rate and channel
 * count of whichever mixer is open. If none is open, a temporary one is started for the call and
 * shut down again at the end.
 */
#include "engine/backend/sdl/mp3_decode.h"

#include "engine/servers/audio_stream.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace engine {

std::optional<PcmAudio> decodeMp3ToPcm(std::string_view bytes, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<PcmAudio> {
        // `error` may be null, and it is left untouched on success.
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 when no audio device is open.
    bool ownMixer = Mix_QuerySpec(&rate, &format, &channels) == 0;
    if (ownMixer) {
        // The dummy driver needs no sound hardware. The hint matters only while the subsystem
        // starts, so it is reset straight after, whether or not that worked.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!started) {
            return fail(std::string("no audio subsystem: ") + SDL_GetError());
        }
        // At the file's own rate, so nothing is resampled (and no tail lost).
        auto stream = AudioStream::fromBytes(std::string(bytes));
        int fileRate = stream && stream->sampleRate() > 0 ? stream->sampleRate() : 44100;
        // Allowing no changes makes SDL keep to the requested 16-bit stereo, whatever the device
        // prefers.
        if (Mix_OpenAudioDevice(fileRate, AUDIO_S16SYS, 2, 512, nullptr, 0) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return fail(std::string("cannot open the mixer: ") + Mix_GetError());
        }
        Mix_Init(MIX_INIT_MP3);
        Mix_QuerySpec(&rate, &format, &channels);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    std::optional<PcmAudio> result;
    if (chunk == nullptr) {
        result = fail(std::string("cannot decode: ") + Mix_GetError());
    } else {
        PcmAudio pcm;
        pcm.rate = rate;
        pcm.channels = channels;
        if (format == AUDIO_S16SYS) {
            // alen counts bytes over all channels: 4096 bytes are 2048 samples, or 1024 stereo
            // frames.
            size_t n = chunk->alen / sizeof(int16_t);
            pcm.samples.resize(n);
            for (size_t i = 0; i < n; ++i) {
                int16_t s = 0;
                std::memcpy(&s, chunk->abuf + i * sizeof(int16_t), sizeof s);
                // Maps -32768 to -1 and 16384 to 0.5; 32767 ends just below 1.
                pcm.samples[i] = float(s) / 32768.0f;
            }
        } else if (format == AUDIO_F32SYS) {
            pcm.samples.resize(chunk->alen / sizeof(float));
            std::memcpy(pcm.samples.data(), chunk->abuf, pcm.samples.size() * sizeof(float));
        } else {
            Mix_FreeChunk(chunk);
            // Null tells the step below that there is no result to move, so the error stands.
            chunk = nullptr;
            result = fail("the mixer's sample format is neither 16-bit nor float");
        }
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
            result = std::move(pcm);
        }
    }
    // Undoes only what this call started. The chunk is already freed and its samples copied, so
    // nothing still needs the mixer.
    if (ownMixer) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return result;
}

} // namespace engine
