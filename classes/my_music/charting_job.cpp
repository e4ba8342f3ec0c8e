#include "classes/my_music/charting_job.h"

#include "classes/my_music/chart_cache.h"

#include <exception>

namespace tumblepaw {

ChartingJob::ChartingJob(ChartFunction charter, std::filesystem::path song, SongFingerprint print,
                         Where where)
    : charter_(std::move(charter)), song_(std::move(song)), print_(std::move(print)) {
#ifdef __EMSCRIPTEN__
    where = Where::CALLING_THREAD;
#endif
    if (where == Where::CALLING_THREAD) {
        run();
    } else {
        thread_ = std::thread([this] { run(); });
    }
}

ChartingJob::~ChartingJob() {
    cancel_.store(true);
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ChartingJob::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

SongChartOutcome ChartingJob::takeOutcome() {
    if (!finished()) {
        return {};
    }
    return std::move(outcome_);
}

void ChartingJob::run() {
    SongChartOutcome outcome;
    try {
        if (charter_) {
            outcome = charter_(
                song_.string(), [this](float done) { progress_.store(done, std::memory_order_relaxed); },
                &cancel_);
        } else {
            outcome.fault = "this build of the game cannot chart songs";
        }
    } catch (const std::exception& error) {
        // Whatever the charter meets, the game goes on without this song.
        outcome = {};
        outcome.fault = std::string("charting failed: ") + error.what();
    }
    if (!outcome.chart && outcome.fault.empty()) {
        outcome.fault = "charting gave no beatmaps";
    }
    // A stopped job keeps nothing: the song is charted whole next time. Nor
    // does a build without a charter, whose fault is not the file's.
    if (charter_ && !cancel_.load()) {
        ChartCache::write(song_, print_, outcome);
    }
    outcome_ = std::move(outcome);
    progress_.store(1, std::memory_order_relaxed);
    finished_.store(true, std::memory_order_release);
}

} // namespace tumblepaw
