#pragma once
// ChartingJob: one song being charted. On the desktop the work runs on a
// thread of its own, so the game's frames never wait for it; the main
// thread polls progress() and finished() once per frame and takes the
// outcome when it is there. The outcome is also kept in the chart cache by
// the job itself, before it reports that it has finished. Destroying a
// job that still runs asks the charter to stop and waits for it.
//
// The browser build has no threads: there the work runs where the job is
// made, within that frame.

#include "classes/my_music/song_chart.h"
#include "classes/my_music/song_fingerprint.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace tumblepaw {

class ChartingJob {
public:
    enum class Where { WORKER_THREAD, CALLING_THREAD };

    ChartingJob(ChartFunction charter, std::filesystem::path song, SongFingerprint print,
                Where where = Where::WORKER_THREAD);
    ~ChartingJob();
    ChartingJob(const ChartingJob&) = delete;
    ChartingJob& operator=(const ChartingJob&) = delete;

    const std::filesystem::path& song() const { return song_; }
    // 0 to 1, as the charter last reported.
    float progress() const { return progress_.load(std::memory_order_relaxed); }
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // Blocks until the work is done (the command line's --play, which
    // needs the chart before anything else).
    void wait();
    // The outcome, once finished() (an empty outcome before).
    SongChartOutcome takeOutcome();

private:
    void run();

    ChartFunction charter_;
    std::filesystem::path song_;
    SongFingerprint print_;
    std::atomic<float> progress_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    SongChartOutcome outcome_;
    // Last: it starts once everything above is in place.
    std::thread thread_;
};

} // namespace tumblepaw
