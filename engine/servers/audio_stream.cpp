#include "engine/servers/audio_stream.h"

#include "engine/core/log.h"
#include "engine/servers/mp3_info.h"
#include "engine/servers/servers.h"

#include <map>

namespace engine {

std::shared_ptr<const AudioStream> AudioStream::fromBytes(std::string bytes, std::string path) {
    auto stream = std::shared_ptr<AudioStream>(new AudioStream());
    if (auto wav = parseWav(bytes)) {
        stream->format_ = Format::WAV;
        stream->length_ = wav->seconds();
        stream->sampleRate_ = wav->sampleRate;
        stream->channels_ = wav->channels;
    } else if (auto mp3 = parseMp3(bytes)) {
        stream->format_ = Format::MP3;
        stream->length_ = mp3->seconds();
        stream->sampleRate_ = mp3->sampleRate;
        stream->channels_ = mp3->channels;
    } else {
        return nullptr;
    }
    stream->bytes_ = std::move(bytes);
    stream->path_ = std::move(path);
    return stream;
}

std::shared_ptr<const AudioStream> AudioStream::fromFile(std::string_view dataPath) {
    // Shared while anyone holds the stream; a weak cache does not keep
    // every track alive for the whole run.
    static std::map<std::string, std::weak_ptr<const AudioStream>, std::less<>> cache;
    std::filesystem::path full = servers().storage.dataPath(dataPath);
    std::string key = full.string();
    if (auto it = cache.find(key); it != cache.end())
        if (auto alive = it->second.lock())
            return alive;
    auto bytes = servers().storage.readDataFile(dataPath);
    if (!bytes) {
        logError("audio: cannot read sound file " + std::string(dataPath));
        return nullptr;
    }
    auto stream = fromBytes(std::move(*bytes), std::string(dataPath));
    if (!stream) {
        logError("audio: not an MP3 or WAV file: " + std::string(dataPath));
        return nullptr;
    }
    cache[key] = stream;
    return stream;
}

} // namespace engine
