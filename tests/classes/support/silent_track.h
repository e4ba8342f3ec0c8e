#pragma once
// A silent track of a given length, as a 16-bit mono WAV stream made in
// memory: the level's clock and its track player run on it exactly as on a
// packaged track, with nothing to decode. For the level tests and the
// level benchmarks.

#include "engine/servers/audio_stream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tumblepaw::testing {

inline std::shared_ptr<const engine::AudioStream> silentTrack(double seconds,
                                                              std::string path = "test/silence.wav") {
    const uint32_t rate = 8000;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::string wav;
    auto u32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto u16 = [&wav](uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xff));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    wav.append(dataBytes, '\0');
    return engine::AudioStream::fromBytes(std::move(wav), std::move(path));
}

} // namespace tumblepaw::testing
