#pragma once
// A sound as it is kept in memory: the compressed bytes of an MP3 (or the
// bytes of a WAV effect) read once from the packaged data and shared by
// every player. Nothing is decoded at load: the length comes from the MP3
// frame headers and the encoder's LAME/Xing tag, and the audio driver
// decodes while it plays.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AudioStream {
public:
    enum class Format { MP3, WAV };

    // Reads a file of the packaged data folder ("beats/vanilla/001/track.mp3").
    // Files are read once and shared; a missing or unreadable file logs one
    // diagnostic line and gives nullptr.
    static std::shared_ptr<const AudioStream> fromFile(std::string_view dataPath);
    // Makes a stream of bytes already in memory; nullptr when they are
    // neither MP3 nor WAV.
    static std::shared_ptr<const AudioStream> fromBytes(std::string bytes, std::string path = {});

    const std::string& path() const { return path_; }
    Format format() const { return format_; }
    // The file's bytes, compressed for MP3.
    const std::string& bytes() const { return bytes_; }
    // Playable length in seconds (encoder delay and padding excluded).
    double length() const { return length_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

private:
    AudioStream() = default;

    std::string path_;
    std::string bytes_;
    Format format_ = Format::MP3;
    double length_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
};

} // namespace engine
