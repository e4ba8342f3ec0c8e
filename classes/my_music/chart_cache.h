#pragma once
// ChartCache: the outcome of charting a song, kept beside it in the music
// folder (".charts/<file name>.json"), so each file is charted once. The
// kept file names the fingerprint of the song it was made from; a song
// whose fingerprint differs is charted again. A fault is kept like a
// chart: a file that cannot be read is not decoded again at every start,
// until it changes.

#include "classes/my_music/song_chart.h"
#include "classes/my_music/song_fingerprint.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tumblepaw {

class ChartCache {
public:
    static constexpr const char* FOLDER = ".charts";

    // Where the outcome of `song` is kept.
    static std::filesystem::path pathFor(const std::filesystem::path& song);
    // The kept outcome, when there is one for exactly this fingerprint and
    // it reads back whole; nothing otherwise.
    static std::optional<SongChartOutcome> read(const std::filesystem::path& song,
                                                const SongFingerprint& print);
    // Writes atomically (a temporary file renamed over the old one); false
    // when it could not be written, and nothing half-written is left.
    static bool write(const std::filesystem::path& song, const SongFingerprint& print,
                      const SongChartOutcome& outcome);

    // A kept outcome with the fingerprint it was made from, whatever that is.
    struct Kept {
        SongFingerprint print;
        SongChartOutcome outcome;
    };
    static std::optional<Kept> readAny(const std::filesystem::path& song);
    // The songs of `folder` that have an outcome kept, present or not.
    static std::vector<std::filesystem::path> keptSongs(const std::filesystem::path& folder);
    // Removes what is kept for `song`, if anything.
    static void remove(const std::filesystem::path& song);
};

} // namespace tumblepaw
