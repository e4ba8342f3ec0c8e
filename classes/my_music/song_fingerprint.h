#pragma once
// SongFingerprint: what tells whether a song file is still the one a kept
// chart was made from: its size, its modification time and a digest of its
// first and last 64 KiB. Reading the whole file would stall the list on a
// big library; a tag edit or a re-encode changes at least one of these.

#include "engine/core/variant.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tumblepaw {

struct SongFingerprint {
    static constexpr std::uintmax_t SAMPLE_BYTES = 64 * 1024;

    std::uintmax_t size = 0;
    std::int64_t mtime = 0;
    std::string digest;

    // Nothing when the file cannot be read.
    static std::optional<SongFingerprint> of(const std::filesystem::path& file);
    nlohmann::json toJson() const;
    // Nothing when `json` is not a fingerprint.
    static std::optional<SongFingerprint> fromJson(const nlohmann::json& json);

    bool operator==(const SongFingerprint&) const = default;
    // The same bytes as far as the fingerprint tells, written at any time:
    // a file copied or moved by a tool that does not keep its time.
    bool sameContent(const SongFingerprint& other) const {
        return size == other.size && digest == other.digest;
    }
};

} // namespace tumblepaw
