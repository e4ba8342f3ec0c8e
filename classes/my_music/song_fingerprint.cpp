/*
 * Samples a song file into a small record that can be compared later, and carries that record to
 * and from JSON. `of` gives nothing as soon as a step fails, so a fingerprint it returns comes
 * from complete reads.
 */
#include "classes/my_music/song_fingerprint.h"

#include "engine/servers/sha256.h"

#include <fstream>

namespace tumblepaw {

std::optional<SongFingerprint> SongFingerprint::of(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The head, and the tail where it does not overlap the head.
    const std::uintmax_t head = std::min(size, SAMPLE_BYTES);
    // At 40 KiB the tail is empty; at 100 KiB it starts at 64 KiB and the whole file is hashed; at
    // 200 KiB it starts at 136 KiB, leaving the middle 72 KiB out.
    const std::uintmax_t tailStart = std::max(head, size > SAMPLE_BYTES ? size - SAMPLE_BYTES : 0);
    std::string bytes(static_cast<size_t>(head + (size - tailStart)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(head));
    if (tailStart < size) {
        in.seekg(static_cast<std::streamoff>(tailStart));
        in.read(bytes.data() + head, static_cast<std::streamsize>(size - tailStart));
    }
    // One check serves both reads: a short first read sets the fail state, which the seek and the
    // second read leave set. A file that shrank after its size was taken ends here.
    if (!in) {
        return std::nullopt;
    }
    SongFingerprint print;
    print.size = size;
    // In Unix time, whatever the file clock's own epoch is.
    print.mtime = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::file_clock::to_sys(written).time_since_epoch())
                      .count();
    print.digest = engine::toHex(engine::sha256(bytes));
    return print;
}

nlohmann::json SongFingerprint::toJson() const {
    return {{"size", size}, {"mtime", mtime}, {"digest", digest}};
}

std::optional<SongFingerprint> SongFingerprint::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto size = json.find("size");
    const auto mtime = json.find("mtime");
    const auto digest = json.find("digest");
    // The size must be unsigned, while the time may be any integer, since a date before 1970 is
    // negative.
    if (size == json.end() || !size->is_number_unsigned() || mtime == json.end() ||
        !mtime->is_number_integer() || digest == json.end() || !digest->is_string()) {
        return std::nullopt;
    }
    SongFingerprint print;
    print.size = size->get<std::uintmax_t>();
    print.mtime = mtime->get<std::int64_t>();
    print.digest = digest->get<std::string>();
    return print;
}

} // namespace tumblepaw
