/*
 * Turns a song file into averaged mono samples with a sample rate and tags, or into a fault
 * sentence. decodeSong sends names ending in .mp3 to libmpg123 and all others to libsndfile, then
 * applies the checks common to both: at least a second of sound, and a title from the file's name
 * when the tags give none. Both decoders read chunk by chunk, refuse a song once it passes
 * MAX_SONG_SECONDS, and take a read error as the end of the song, keeping the samples so far and
 * the library's message in `damage`.
 */
#include "classes/my_music/song_decoder.h"

#include "classes/my_music/song_fault.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

namespace tumblepaw {

namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Runs on each way out of decodeMp3 once the handle exists. The close has to come first, as the
// delete frees the handle.
struct Mpg123Closer {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

// Text made of blanks alone comes back empty, so a title of spaces counts as no title in
// decodeSong.
std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The ID3v2 text wins when it has bytes; otherwise the ID3v1 field is used. An ID3v1 field has a
// fixed width and need not end in a zero, so strnlen stops at v1Size instead of running into the
// next field.
std::string id3Text(const mpg123_string* v2, const char* v1, std::size_t v1Size) {
    if (v2 != nullptr && v2->fill > 0 && v2->p != nullptr) {
        return trimmed(std::string(v2->p, strnlen(v2->p, v2->fill)));
    }
    return v1 != nullptr ? trimmed(std::string(v1, strnlen(v1, v1Size))) : std::string();
}

bool looksLikeMp3(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 0x7f; the unsigned char parameter rules that out.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mp3";
}

// MP3 through libmpg123 itself, as the game's player decodes it: gapless,
// so the encoder's delay and padding are cut and sample 0 is the moment the
// track starts playing in a level (libsndfile's MP3 reading keeps them,
// which would put every note some 25 to 75 ms late).
DecodeResult decodeMp3(const std::string& path, const std::string& name) {
    // Turns a null message into an empty one, which withLibraryWords answers with the bare
    // sentence.
    const auto with = [&path](std::string sentence, const char* words) {
        return SongFault::withLibraryWords(std::move(sentence), words != nullptr ? words : "", path);
    };
    DecodeResult result;
    static std::once_flag initialised;
    // Decoding may run on several threads at once: the first one here initialises the library and
    // the others wait until that is done.
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, Mpg123Closer> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        result.fault =
            with("The song " + name + " could not be decoded: no MP3 decoder.", mpg123_plain_strerror(error));
        return result;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Drops the formats allowed by default and permits 32-bit float alone, at each rate the
    // library supports. The loop below reads the buffer as floats, so another encoding would turn
    // into noise.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK ||
        mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) {
        result.fault = with("The song " + name + " is not an MP3 file the game can read.",
                            mpg123_strerror(handle.get()));
        return result;
    }
    if (channels < 1 || encoding != MPG123_ENC_FLOAT_32) {
        result.fault = "The song " + name + " is not an MP3 file the game can read.";
        return result;
    }
    DecodedSong song;
    song.sampleRate = static_cast<int>(rate);
    // At 44100 Hz this is 1200 * 44100 = 52,920,000 samples.
    const auto maxFrames = static_cast<std::size_t>(MAX_SONG_SECONDS * static_cast<double>(rate));
    std::vector<float> chunk(16384);
    for (;;) {
        std::size_t bytes = 0;
        const int status = mpg123_read(handle.get(), chunk.data(), chunk.size() * sizeof(float), &bytes);
        // The samples are taken before the status is examined, because the call that reports the
        // end or an error can still hand over bytes.
        const std::size_t values = bytes / sizeof(float);
        // Steps over whole frames only: with 2 channels and 5 values it averages values 0-1 and
        // 2-3 and leaves the fifth.
        for (std::size_t v = 0; v + static_cast<std::size_t>(channels) <= values;
             v += static_cast<std::size_t>(channels)) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c) {
                sum += chunk[v + static_cast<std::size_t>(c)];
            }
            song.mono.push_back(sum / static_cast<float>(channels));
        }
        if (song.mono.size() > maxFrames) {
            result.fault = "The song " + name + " is longer than 20 minutes.";
            return result;
        }
        // A change in the number of channels is accepted, as `channels` is updated here and the
        // averaging uses it from the next read on. A change of rate is refused, since the song
        // keeps a single sampleRate and later samples would land at wrong times.
        if (status == MPG123_NEW_FORMAT) {
            long newRate = 0;
            if (mpg123_getformat(handle.get(), &newRate, &channels, &encoding) != MPG123_OK ||
                newRate != rate || channels < 1) {
                result.fault = "The song " + name + " changes its sound format midway and cannot be read.";
                return result;
            }
            continue;
        }
        if (status != MPG123_OK) {
            // MPG123_DONE at the end; anything else is damage, after which
            // what was decoded so far is kept.
            if (status != MPG123_DONE) {
                song.damage = mpg123_strerror(handle.get());
            }
            break;
        }
    }
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    // The tag structures belong to the handle, so their text is copied into the song while the
    // handle is still open.
    if ((mpg123_meta_check(handle.get()) & MPG123_ID3) != 0 &&
        mpg123_id3(handle.get(), &v1, &v2) == MPG123_OK) {
        song.artist = id3Text(v2 != nullptr ? v2->artist : nullptr, v1 != nullptr ? v1->artist : nullptr, 30);
        song.title = id3Text(v2 != nullptr ? v2->title : nullptr, v1 != nullptr ? v1->title : nullptr, 30);
    }
    result.song = std::move(song);
    return result;
}

// A tag's text, without the spaces and line ends some taggers pad it with.
std::string tagText(SNDFILE* file, int which) {
    const char* raw = sf_get_string(file, which);
    return raw == nullptr ? std::string() : trimmed(raw);
}

// Ogg Vorbis and Opus, FLAC, WAV and the other formats libsndfile reads.
DecodeResult decodeOther(const std::string& path, const std::string& name) {
    DecodeResult result;
    // libsndfile expects the format field to be zero when it opens a file for reading, hence the
    // empty braces.
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        // There is no file handle to ask after a failed open; with null, sf_strerror gives the
        // message of the last such failure.
        result.fault = SongFault::withLibraryWords(
            "The song " + name + " is not in a sound format the game reads (MP3, Ogg, FLAC or WAV).",
            sf_strerror(nullptr), path);
        return result;
    }
    // Besides refusing odd files, this keeps a zero rate out of the division below and a zero
    // channel count out of the averaging.
    if (info.channels < 1 || info.samplerate < 8000 || info.samplerate > 384000) {
        result.fault = "The song " + name + " has no sound the game can play.";
        return result;
    }
    // The frame count of a compressed file is an estimate from its headers;
    // it only bounds the memory reserved, the reading below decides.
    if (info.frames > 0 && static_cast<double>(info.frames) / info.samplerate > MAX_SONG_SECONDS) {
        result.fault = "The song " + name + " is longer than 20 minutes.";
        return result;
    }
    DecodedSong song;
    song.sampleRate = info.samplerate;
    const auto maxFrames = static_cast<std::size_t>(MAX_SONG_SECONDS * info.samplerate);
    if (info.frames > 0) {
        song.mono.reserve(std::min(static_cast<std::size_t>(info.frames), maxFrames + 1));
    }
    const int channels = info.channels;
    constexpr sf_count_t CHUNK_FRAMES = 8192;
    // The read counts in frames, not values, so a stereo chunk needs 8192 * 2 = 16384 floats.
    std::vector<float> chunk(static_cast<std::size_t>(CHUNK_FRAMES * channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), chunk.data(), CHUNK_FRAMES);
        if (got <= 0) {
            // A read of nothing means either the end or a failure; the error state tells which. A
            // failure is only noted, and the sound before it is kept.
            if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
                song.damage = sf_strerror(file.get());
            }
            break;
        }
        for (sf_count_t f = 0; f < got; ++f) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c) {
                sum += chunk[static_cast<std::size_t>(f * channels + c)];
            }
            song.mono.push_back(sum / static_cast<float>(channels));
        }
        // Checked after each chunk, so a file with a wrong or absent frame count goes past the
        // limit by at most 8192 frames before it is refused.
        if (song.mono.size() > maxFrames) {
            result.fault = "The song " + name + " is longer than 20 minutes.";
            return result;
        }
    }
    song.artist = tagText(file.get(), SF_STR_ARTIST);
    song.title = tagText(file.get(), SF_STR_TITLE);
    result.song = std::move(song);
    return result;
}

} // namespace

DecodeResult decodeSong(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::error_code error;
    // With the error code overload, a missing or unreachable path gives false and so a fault,
    // where the other overload could throw.
    if (!std::filesystem::is_regular_file(path, error)) {
        return {std::nullopt, "The song " + name + " is not a file that can be read."};
    }
    DecodeResult result = looksLikeMp3(path) ? decodeMp3(path, name) : decodeOther(path, name);
    if (!result.song) {
        return result;
    }
    DecodedSong& song = *result.song;
    // Damage can cut a song short or leave nothing of it; a second of sound
    // is the least that can be charted.
    if (song.mono.size() < static_cast<std::size_t>(song.sampleRate)) {
        // At 44100 Hz, 44,099 samples end here and 44,100 pass. When `damage` is empty the
        // sentence stands without any library words.
        return {std::nullopt,
                SongFault::withLibraryWords("The song " + name + " is shorter than a second, or damaged.",
                                            song.damage, path)};
    }
    if (song.title.empty()) {
        song.title = std::filesystem::path(path).stem().string();
    }
    return result;
}

} // namespace tumblepaw
