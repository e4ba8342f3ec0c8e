#pragma once
// A sound as it is kept in memory: the compressed bytes of an MP3 (or the
// bytes of a WAV effect) read once from the packaged data and shared by
// every player. Nothing is decoded at load: the length comes from the MP3
// frame headers and the encoder's LAME/Xing tag, and the audio driver
// decodes while it plays.
//
// A packaged file is mapped read-only rather than copied: the splash loads
// every track inside one frame, and copying 50 MB into fresh memory alone
// takes longer than that. The bytes are the same either way.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class MappedFile;

class AudioStream {
public:
    // The packaged sounds are MP3 (music) and WAV (effects); the player's
    // own songs may also be Ogg Vorbis, Opus or FLAC.
    enum class Format { MP3, WAV, OGG_VORBIS, OPUS, FLAC };

    // Reads a file of the packaged data folder ("beats/vanilla/001/track.mp3").
    // Files are read once and shared; a missing or unreadable file logs one
    // diagnostic line and gives nullptr. An MP3 whose frames stop well before
    // its end (damage behind a good start) logs one line too, and the stream
    // holds its readable frames only, so that no garbage is played.
    // `reporter` begins those lines: the name of the node that asked for the
    // sound ("BeatmapParser").
    static std::shared_ptr<const AudioStream> fromFile(std::string_view dataPath,
                                                       std::string_view reporter = "audio");
    // Makes a stream of bytes already in memory; nullptr when they are none
    // of the formats.
    static std::shared_ptr<const AudioStream> fromBytes(std::string bytes, std::string path = {});

    const std::string& path() const { return path_; }
    Format format() const { return format_; }
    // The file's bytes, compressed for MP3; valid as long as the stream.
    // Empty for a late track whose file has not arrived yet.
    std::string_view bytes() const {
        if (late_ && view_.empty()) {
            arrive();
        }
        return view_;
    }
    // False while a late track's file has not arrived: a track of the
    // storage's late tracks (fetched after the start) is made from its
    // manifest entry, with the length, rate and channels known and no bytes;
    // the bytes are read the first time they are asked for after the file is
    // there.
    bool ready() const { return !bytes().empty(); }
    // Playable length in seconds (encoder delay and padding excluded).
    double length() const { return length_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

private:
    AudioStream() = default;
    // Reads the format and length from view_; false when it is no sound.
    // A damaged MP3 is cut to its readable frames and noted in `damage`.
    bool describe(std::string* damage = nullptr);
    // A late track: reads its file if it has arrived. The length stays the
    // manifest's, which everything has been laid out with.
    void arrive() const;

    std::string path_;
    // Owned bytes, or the file's bytes (mapped where the platform maps
    // files); view_ is whichever it is. A late track's bytes are filled in
    // on arrival, from a const bytes().
    mutable std::string owned_;
    std::shared_ptr<const MappedFile> file_;
    mutable std::string_view view_;
    mutable bool late_ = false;
    Format format_ = Format::MP3;
    double length_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
};

} // namespace engine
