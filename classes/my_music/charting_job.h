#pragma once
// ChartingJob: one song being charted, off the main thread, so the game's
// frames never wait for it; the main thread polls progress() and finished()
// once per frame and takes the outcome when it is there. The outcome is
// also kept in the chart cache by the job itself, before it reports that it
// has finished. Destroying a job that still runs stops it.
//
// Where the platform hands work to a helper program (the browser, which has
// no threads, runs the charter built as a worker of the page), the job sends
// the song's bytes there and reads the outcome from its answer; elsewhere
// it runs the charter on a thread of its own, which it asks to stop and
// waits for when destroyed.

#include "classes/my_music/song_chart.h"
#include "classes/my_music/song_fingerprint.h"
#include "engine/servers/os_server.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace tumblepaw {

class ChartingJob {
public:
    enum class Where { WORKER_THREAD, CALLING_THREAD };

    // The helper program and its function that chart a song in the browser;
    // the request is the song's file name, a zero byte, and its bytes.
    static constexpr const char* HELPER_PROGRAM = "charter_worker.js";
    static constexpr const char* HELPER_FUNCTION = "chart";

    ChartingJob(ChartFunction charter, std::filesystem::path song, SongFingerprint print,
                Where where = Where::WORKER_THREAD);
    ~ChartingJob();
    ChartingJob(const ChartingJob&) = delete;
    ChartingJob& operator=(const ChartingJob&) = delete;

    const std::filesystem::path& song() const { return song_; }
    // 0 to 1, as the charter last reported.
    float progress();
    bool finished();
    // Until the work is done (the command line's --play, which needs the
    // chart before anything else). Work handed to a helper cannot be
    // waited for in a page: it is taken back and done on this thread.
    void wait();
    // The outcome, once finished() (an empty outcome before).
    SongChartOutcome takeOutcome();

    // The request a helper gets for `song`; nothing when it cannot be read.
    static std::optional<std::string> helperRequest(const std::filesystem::path& song);
    // The helper's answer as an outcome; nothing when it is not one.
    static std::optional<SongChartOutcome> outcomeOfReply(const std::string& reply);

private:
    enum class Keep { IN_CACHE, NOT_KEPT };
    void run();
    void pollHelper();
    void settle(SongChartOutcome outcome, Keep keep);

    ChartFunction charter_;
    std::filesystem::path song_;
    SongFingerprint print_;
    std::unique_ptr<engine::BackgroundCall> helper_;
    std::atomic<float> progress_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    SongChartOutcome outcome_;
    // Last: it starts once everything above is in place.
    std::thread thread_;
};

} // namespace tumblepaw
