#include "engine/servers/audio_stream.h"

#include "engine/core/log.h"
#include "engine/servers/mp3_info.h"
#include "engine/servers/servers.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace engine {

// A read-only mapping of a whole file, unmapped with the last stream that uses it.
struct AudioStream::Mapping {
    void* at = MAP_FAILED;
    std::size_t size = 0;
    Mapping() = default;
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping() {
        if (at != MAP_FAILED) {
            ::munmap(at, size);
        }
    }
    std::string_view bytes() const { return {static_cast<const char*>(at), size}; }
    // Tells the kernel how the pages will be read; only a hint.
    void advise(int how) const { ::madvise(at, size, how); }
};

namespace {

// Maps a regular, non-empty file; nullptr when it cannot be mapped (the
// caller then reads it).
template <class Mapping> std::shared_ptr<const Mapping> mapFile(const std::filesystem::path& path) {
    if (path.empty() || servers().storage.fileAccess() == Storage::FileAccess::READ) {
        return nullptr;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    auto mapping = std::make_shared<Mapping>();
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        mapping->size = static_cast<std::size_t>(st.st_size);
        mapping->at = ::mmap(nullptr, mapping->size, PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    return mapping->at == MAP_FAILED ? nullptr : mapping;
}

} // namespace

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

bool AudioStream::describe() {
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
    } else {
        return false;
    }
    return true;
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
    std::shared_ptr<const AudioStream> stream;
    if (auto mapping = mapFile<Mapping>(full)) {
        auto mapped = std::shared_ptr<AudioStream>(new AudioStream());
        mapped->view_ = mapping->bytes();
        mapped->path_ = std::string(dataPath);
        // Measuring a track reads its first and last pages only. Read-ahead
        // would fetch megabytes around each (the window of a disk can be as
        // large as a track) from a cold disk inside the splash's frame.
        mapping->advise(MADV_RANDOM);
        bool described = mapped->describe();
        // Playback reads from start to end: read-ahead again for it. (Asking
        // for the rest at once, MADV_WILLNEED, waits for the disk here.)
        mapping->advise(MADV_NORMAL);
        mapped->mapping_ = std::move(mapping);
        if (described) {
            stream = std::move(mapped);
        }
    } else if (auto bytes = servers().storage.readDataFile(dataPath)) {
        stream = fromBytes(std::move(*bytes), std::string(dataPath));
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
        logError("audio: cannot read sound file " + std::string(dataPath));
        return nullptr;
    }
    if (!stream) {
        logError("audio: not an MP3 or WAV file: " + std::string(dataPath));
        return nullptr;
    }
    cache[key] = stream;
    return stream;
}

} // namespace engine
