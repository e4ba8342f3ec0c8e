#include "engine/servers/audio_stream.h"

#include "engine/core/log.h"
#include "engine/servers/mapped_file.h"
#include "engine/servers/mp3_info.h"
#include "engine/servers/ogg_flac_info.h"
#include "engine/servers/servers.h"

#include <map>

namespace engine {

std::shared_ptr<const AudioStream> AudioStream::fromBytes(std::string bytes, std::string path) {
    auto stream = std::shared_ptr<AudioStream>(new AudioStream());
    stream->owned_ = std::move(bytes);
    stream->view_ = stream->owned_;
    if (!stream->describe()) {
        return nullptr;
    }
    stream->path_ = std::move(path);
    return stream;
}

void AudioStream::arrive() const {
    auto bytes = servers().storage.readDataFile(path_);
    if (!bytes || bytes->empty()) {
        return;
    }
    // Only MP3 bytes are taken: anything else would be played as one.
    if (!parseMp3(*bytes)) {
        logError("audio: not an MP3 file: " + path_);
        late_ = false;
        return;
    }
    owned_ = std::move(*bytes);
    view_ = owned_;
}

bool AudioStream::describe(std::string* damage) {
    std::string_view bytes = view_;
    if (auto wav = parseWav(bytes)) {
        format_ = Format::WAV;
        length_ = wav->seconds();
        sampleRate_ = wav->sampleRate;
        channels_ = wav->channels;
    } else if (auto mp3 = parseMp3(bytes)) {
        format_ = Format::MP3;
        length_ = mp3->seconds();
        sampleRate_ = mp3->sampleRate;
        channels_ = mp3->channels;
        if (!mp3TailIsClean(bytes, *mp3)) {
            if (damage != nullptr) {
                *damage = "its audio frames stop at byte " + std::to_string(mp3->audioEnd) + " of " +
                          std::to_string(bytes.size()) + ", the rest is not played";
            }
            view_ = bytes.substr(0, std::size_t(mp3->audioEnd));
        }
    } else if (auto ogg = parseOgg(bytes)) {
        format_ = ogg->codec == OggInfo::Codec::OPUS ? Format::OPUS : Format::OGG_VORBIS;
        length_ = ogg->seconds();
        sampleRate_ = ogg->sampleRate;
        channels_ = ogg->channels;
    } else if (auto flac = parseFlac(bytes)) {
        format_ = Format::FLAC;
        length_ = flac->seconds();
        sampleRate_ = flac->sampleRate;
        channels_ = flac->channels;
    } else {
        return false;
    }
    return true;
}

std::shared_ptr<const AudioStream> AudioStream::fromFile(std::string_view dataPath,
                                                         std::string_view reporter) {
    // Shared while anyone holds the stream; a weak cache does not keep
    // every track alive for the whole run.
    static std::map<std::string, std::weak_ptr<const AudioStream>, std::less<>> cache;
    std::filesystem::path full = servers().storage.dataPath(dataPath);
    std::string key = full.string();
    if (auto it = cache.find(key); it != cache.end())
        if (auto alive = it->second.lock())
            return alive;
    std::shared_ptr<const AudioStream> stream;
    std::string damage;
    if (std::shared_ptr<const MappedFile> file = mapWholeFile(full)) {
        auto mapped = std::shared_ptr<AudioStream>(new AudioStream());
        mapped->view_ = file->bytes();
        mapped->path_ = std::string(dataPath);
        // Measuring a track reads its first and last pages only. Read-ahead
        // would fetch megabytes around each (the window of a disk can be as
        // large as a track) from a cold disk inside the splash's frame.
        file->advise(MappedFile::Access::RANDOM);
        bool described = mapped->describe(&damage);
        // Playback reads from start to end: read-ahead again for it. (Asking
        // for the rest at once, MADV_WILLNEED, waits for the disk here.)
        file->advise(MappedFile::Access::SEQUENTIAL);
        mapped->file_ = std::move(file);
        if (described) {
            stream = std::move(mapped);
        }
    } else if (const LateTracks::Track* late = servers().storage.lateTracks().find(dataPath)) {
        auto pending = std::shared_ptr<AudioStream>(new AudioStream());
        pending->late_ = true;
        pending->path_ = std::string(dataPath);
        pending->format_ = Format::MP3;
        pending->length_ = late->seconds;
        pending->sampleRate_ = late->sampleRate;
        pending->channels_ = late->channels;
        stream = std::move(pending);
    } else {
        logError(std::string(reporter) + ": cannot read sound file " + std::string(dataPath));
        return nullptr;
    }
    if (!stream) {
        logError(std::string(reporter) + ": not an MP3 or WAV file: " + std::string(dataPath));
        return nullptr;
    }
    if (!damage.empty()) {
        logError(std::string(reporter) + ": damaged sound file " + std::string(dataPath) + ": " + damage);
    }
    cache[key] = stream;
    return stream;
}

} // namespace engine
