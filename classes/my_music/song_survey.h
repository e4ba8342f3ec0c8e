#pragma once
// SongSurvey: the songs of a freshly listed music folder checked off the
// main thread. For each song it takes the file's fingerprint and, when
// that is not the one the list already knows, reads the outcome kept in the
// chart cache. Both read the disk (128 KiB and a JSON file per song), which
// for a large library or a slow disk would stall the frame the list opens
// in; so the list shows its rows at once and fills in each song's state as
// its finding comes in. The main thread takes the findings once per frame;
// a kept chart comes as the song's row of the list, made here too, since
// reading and turning 200 charts into rows takes a tenth of a second.
// Destroying a survey that still runs stops it between two songs and waits.
//
// A song with nothing kept under its name may be one renamed or moved
// within the folder: when an outcome is kept for a name no longer listed,
// made from the same content, the finding offers it to be taken over (the
// library moves it and the song's records to the new name).
//
// The browser build has no threads: there the songs are checked where the
// survey is made.

#include "classes/global/beatmap_parser.h"
#include "classes/my_music/song_chart.h"
#include "classes/my_music/song_fingerprint.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tumblepaw {

class SongSurvey {
public:
    enum class Where { WORKER_THREAD, CALLING_THREAD };

    struct Ask {
        // The song's place in the list when it was asked.
        size_t index = 0;
        std::filesystem::path path;
        // The fingerprint the list already holds for this file, if any.
        std::optional<SongFingerprint> known;
    };
    struct Finding {
        size_t index = 0;
        std::filesystem::path path;
        // Nothing when the file cannot be read.
        std::optional<SongFingerprint> print;
        // Whether an outcome is kept for exactly `print` (looked up only when
        // `print` differs from the asked `known` one), and what it is: a
        // chart, given as the song's row, or a fault.
        bool kept = false;
        std::optional<BeatmapParser::Beatmap> row;
        std::string fault;
        // When what is kept is another name's (a song no longer listed):
        // that song, and its outcome to be kept under this name.
        std::filesystem::path adoptedFrom;
        std::optional<SongChartOutcome> adopted;
    };

    // A song's row in the list: its tempo, tags and notes from its chart;
    // without one, its file's name only. Untagged songs go by the file's name.
    static BeatmapParser::Beatmap rowOf(const std::filesystem::path& song, const SongChart* chart);

    // `listed`: every song of the folder now, asked or not (what is kept
    // for one of them is never offered to another).
    SongSurvey(std::vector<Ask> asks, std::vector<std::filesystem::path> listed,
               Where where = Where::WORKER_THREAD);
    ~SongSurvey();
    SongSurvey(const SongSurvey&) = delete;
    SongSurvey& operator=(const SongSurvey&) = delete;

    // The findings made since the last call, in the order asked.
    std::vector<Finding> take();
    // Every song is checked (its finding may still wait to be taken).
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // Blocks until every song is checked.
    void wait();
    // Where the songs are checked (the browser: where the survey was made).
    Where where() const { return where_; }

private:
    void run();
    Finding check(const Ask& ask);
    // What is kept for a song no longer listed with the same content as
    // `print`, if any; looked for once, when a first song lacks its own.
    const std::filesystem::path* formerName(const SongFingerprint& print);

    std::vector<Ask> asks_;
    std::vector<std::filesystem::path> listed_;
    std::optional<std::vector<std::pair<SongFingerprint, std::filesystem::path>>> unlisted_;
    Where where_;
    std::mutex mutex_;
    std::vector<Finding> findings_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    // Last: it starts once everything above is in place.
    std::thread thread_;
};

} // namespace tumblepaw
