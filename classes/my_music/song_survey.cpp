#include "classes/my_music/song_survey.h"

#include "classes/my_music/chart_cache.h"

namespace tumblepaw {

SongSurvey::SongSurvey(std::vector<Ask> asks, Where where) : asks_(std::move(asks)), where_(where) {
#ifdef __EMSCRIPTEN__
    where_ = Where::CALLING_THREAD;
#endif
    if (where_ == Where::CALLING_THREAD) {
        run();
    } else {
        thread_ = std::thread([this] { run(); });
    }
}

SongSurvey::~SongSurvey() {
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
    finding.path = ask.path;
    finding.print = SongFingerprint::of(ask.path);
    if (finding.print && !(ask.known && *ask.known == *finding.print)) {
        finding.kept = ChartCache::read(ask.path, *finding.print);
    }
    return finding;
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
        std::lock_guard lock(mutex_);
        findings_.push_back(std::move(finding));
    }
    finished_.store(true, std::memory_order_release);
}

} // namespace tumblepaw
