#include "classes/my_music/charting_job.h"

#include "classes/my_music/chart_cache.h"
#include "engine/servers/servers.h"

#include <exception>
#include <fstream>
#include <sstream>

namespace tumblepaw {

ChartingJob::ChartingJob(ChartFunction charter, std::filesystem::path song, SongFingerprint print,
                         Where where)
    : charter_(std::move(charter)), song_(std::move(song)), print_(std::move(print)) {
    if (where == Where::WORKER_THREAD && charter_ && engine::servers().os.hasBackgroundHelpers()) {
        if (std::optional<std::string> request = helperRequest(song_)) {
            helper_ =
                engine::servers().os.callInBackground(HELPER_PROGRAM, HELPER_FUNCTION, std::move(*request));
        }
        if (helper_) {
            return;
        }
    }
#ifdef __EMSCRIPTEN__
    // A page without a helper has no thread to give the work to.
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
    // A helper's call that is let go ends its worker.
    helper_.reset();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::optional<std::string> ChartingJob::helperRequest(const std::filesystem::path& song) {
    std::ifstream in(song, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream request;
    request << song.filename().string() << '\0' << in.rdbuf();
    if (!in && !in.eof()) {
        return std::nullopt;
    }
    return request.str();
}

std::optional<SongChartOutcome> ChartingJob::outcomeOfReply(const std::string& reply) {
    return songChartOutcomeFromJson(nlohmann::json::parse(reply, nullptr, false));
}

void ChartingJob::pollHelper() {
    if (!helper_ || finished_.load()) {
        return;
    }
    progress_.store(helper_->progress(), std::memory_order_relaxed);
    if (!helper_->finished()) {
        return;
    }
    const std::string reply = helper_->takeReply();
    helper_.reset();
    if (std::optional<SongChartOutcome> outcome = outcomeOfReply(reply)) {
        settle(std::move(*outcome), Keep::IN_CACHE);
        return;
    }
    // The helper did not run (it did not load, or stopped) or answered
    // nonsense: not the file's fault, so nothing is kept and the song is
    // charted anew at the next start.
    SongChartOutcome outcome;
    outcome.fault = reply.empty() ? "charting failed: the charter stopped before it was done"
                                  : "charting failed: the charter's answer is not a chart";
    settle(std::move(outcome), Keep::NOT_KEPT);
}

float ChartingJob::progress() {
    pollHelper();
    return progress_.load(std::memory_order_relaxed);
}

bool ChartingJob::finished() {
    pollHelper();
    return finished_.load(std::memory_order_acquire);
}

void ChartingJob::wait() {
    if (helper_ && !finished()) {
        helper_.reset();
        run();
    }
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
    // A stopped job keeps nothing: the song is charted whole next time. Nor
    // does a build without a charter, or one missing a library, whose fault
    // is not the file's.
    const bool keep = charter_ && !cancel_.load() && outcome.filesFault;
    settle(std::move(outcome), keep ? Keep::IN_CACHE : Keep::NOT_KEPT);
}

void ChartingJob::settle(SongChartOutcome outcome, Keep keep) {
    if (!outcome.chart && outcome.fault.empty()) {
        outcome.fault = "charting gave no beatmaps";
    }
    if (keep == Keep::IN_CACHE) {
        ChartCache::write(song_, print_, outcome);
    }
    outcome_ = std::move(outcome);
    progress_.store(1, std::memory_order_relaxed);
    finished_.store(true, std::memory_order_release);
}

} // namespace tumblepaw
