/*
 * Checks a list of songs one after another and passes what it finds to whoever polls for it. For
 * each song run() calls check(), which compares fingerprints first, then looks for an outcome kept
 * under the song's own path, then for one with the same content under a path no longer listed.
 * Findings cross between threads through findings_ under mutex_, and take() empties it. The table
 * of unlisted songs is touched only by the checking thread, so it needs no lock.
 */
#include "classes/my_music/song_survey.h"

#include "classes/my_music/chart_cache.h"

#include <set>

namespace tumblepaw {

SongSurvey::SongSurvey(std::vector<Ask> asks, std::vector<std::filesystem::path> listed, Where where)
    : asks_(std::move(asks)), listed_(std::move(listed)), where_(where) {
#ifdef __EMSCRIPTEN__
    where_ = Where::CALLING_THREAD;
#endif
    // In this case run() has ended before the constructor returns: finished() is true at once and
    // the first take() gives everything.
    if (where_ == Where::CALLING_THREAD) {
        run();
    } else {
        thread_ = std::thread([this] { run(); });
    }
}

SongSurvey::~SongSurvey() {
    // Set before joining, or the wait would last until every remaining song is checked. The join
    // itself is needed because destroying a joinable std::thread ends the program.
    cancel_.store(true);
    wait();
}

void SongSurvey::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

SongSurvey::Finding SongSurvey::check(const Ask& ask) {
    Finding finding;
    finding.index = ask.index;
    finding.path = ask.path;
    finding.print = SongFingerprint::of(ask.path);
    // Both cases return with `kept` false, so the receiver tells an unchanged song from one with
    // nothing kept by comparing `print` with what it knew.
    if (!finding.print || (ask.known && *ask.known == *finding.print)) {
        return finding;
    }
    std::optional<SongChartOutcome> kept = ChartCache::read(ask.path, *finding.print);
    if (!kept) {
        if (const std::filesystem::path* former = formerName(*finding.print)) {
            if (std::optional<ChartCache::Kept> theirs = ChartCache::readAny(*former)) {
                // An untagged song is titled by its file's name: the new one.
                if (theirs->outcome.chart) {
                    // With old.mp3 now new.mp3, a map titled "old" becomes "new"; a title that
                    // differs from the former file name stays.
                    for (TandleBeatmap& map : theirs->outcome.chart->beatmaps) {
                        if (map.track_name == former->stem().string()) {
                            map.track_name = ask.path.stem().string();
                        }
                    }
                }
                finding.adoptedFrom = *former;
                // Copied before the move below: `adopted` needs the whole outcome, while `kept` is
                // used up for the row and the fault.
                finding.adopted = theirs->outcome;
                kept = std::move(theirs->outcome);
            }
        }
    }
    if (kept) {
        finding.kept = true;
        finding.fault = std::move(kept->fault);
        if (kept->chart) {
            finding.row = rowOf(ask.path, &*kept->chart);
        }
    }
    return finding;
}

const std::filesystem::path* SongSurvey::formerName(const SongFingerprint& print) {
    if (!unlisted_) {
        unlisted_.emplace();
        // Built once and not changed afterwards, so the pointers returned into it stay valid.
        std::set<std::filesystem::path> listed(listed_.begin(), listed_.end());
        std::set<std::filesystem::path> folders;
        for (const std::filesystem::path& song : listed_) {
            folders.insert(song.parent_path());
        }
        for (const std::filesystem::path& folder : folders) {
            for (std::filesystem::path& song : ChartCache::keptSongs(folder)) {
                if (listed.count(song) != 0) {
                    continue;
                }
                if (std::optional<ChartCache::Kept> kept = ChartCache::readAny(song)) {
                    unlisted_->emplace_back(std::move(kept->print), std::move(song));
                }
            }
        }
    }
    for (const auto& [kept, song] : *unlisted_) {
        if (kept.sameContent(print)) {
            return &song;
        }
    }
    return nullptr;
}

BeatmapParser::Beatmap SongSurvey::rowOf(const std::filesystem::path& song, const SongChart* chart) {
    BeatmapParser::Beatmap row;
    if (chart != nullptr) {
        const TandleBeatmap& header = chart->beatmaps[0];
        row.BPM = header.bpm;
        row.offset = static_cast<float>(header.offset);
        row.artist = header.artist;
        row.track_name = header.track_name;
        std::vector<Note>* lists[3] = {&row.easy_map, &row.medium_map, &row.hard_map};
        for (size_t d = 0; d < 3; ++d) {
            const engine::Variant& map = chart->beatmaps[d].map;
            // Stands in for a lane the map lacks; it is a named object so that the references
            // below have something that outlives them.
            const engine::Variant none = engine::Variant::array();
            const engine::Variant& lane0 = map.is_array() && map.size() > 0 ? map[0] : none;
            const engine::Variant& lane1 = map.is_array() && map.size() > 1 ? map[1] : none;
            *lists[d] = BeatmapParser::notelinesToOneDimension(lane0, lane1);
        }
    }
    if (row.track_name.empty()) {
        row.track_name = song.stem().string();
    }
    return row;
}

std::vector<SongSurvey::Finding> SongSurvey::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(findings_, {});
}

void SongSurvey::run() {
    for (const Ask& ask : asks_) {
        if (cancel_.load()) {
            break;
        }
        Finding finding = check(ask);
        // Locked only after the check, so take() does not wait for a song's disk reads.
        std::lock_guard lock(mutex_);
        findings_.push_back(std::move(finding));
    }
    // Set after the last finding is stored, also when cancelled. A caller that sees finished() and
    // then calls take() misses nothing; the other order could leave findings behind.
    finished_.store(true, std::memory_order_release);
}

} // namespace tumblepaw
