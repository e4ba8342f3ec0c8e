/*
 * Times the first frames of a run and logs one report of the start-up. beforeFrame stamps the
 * clock; afterFrame turns the stamp into the frame's length and passes two milestones, the first
 * frame and then the hand-over from the splash. Reaching the second, or finish, stops the
 * recording and sets done_, so at most one report is logged.
 */
#include "program/startup_report.h"

#include "classes/global/resource_loader.h"
#include "classes/initializer/initializer.h"
#include "engine/core/log.h"
#include "engine/core/startup_times.h"
#include "engine/scene/scene_tree.h"

#include <cstdio>

namespace tumblepaw {

void StartupReport::beforeFrame() {
    frameStart_ = std::chrono::steady_clock::now();
}

void StartupReport::afterFrame(engine::SceneTree& tree) {
    engine::StartupTimes& times = engine::StartupTimes::instance();
    if (done_ || !times.recording()) {
        return;
    }
    const double frame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart_).count();
    if (!firstFrameSeen_) {
        firstFrameSeen_ = true;
        times.add("first frame", frame);
        times.mark("first frame on screen");
        return;
    }
    // The loader's node under the root is the sign of the hand-over; until it appears, frames pass
    // unnoted.
    if (tree.root()->getNodeOrNull(ResourceLoader::NODE_NAME) == nullptr) {
        return;
    }
    // The frame of the hand-over: the director's boot, the main menu built
    // and drawn for the first time.
    times.add("hand-over frame", frame);
    times.mark("first screen after the splash on screen");
    // What a player waits beyond the splash's two fixed fades.
    const double beyond = times.sinceLaunch() - 2 * Initializer::FADE_CYCLE_TIME;
    times.stop();
    done_ = true;
    char tail[96];
    if (clock_ == Clock::REAL) {
        // `beyond` is in seconds: 2.35 s since launch with fades of 2 s in total would print 350.0
        // ms.
        std::snprintf(tail, sizeof tail, "; %.1f ms beyond the splash's %.1f s", beyond * 1e3,
                      2 * Initializer::FADE_CYCLE_TIME);
    } else {
        std::snprintf(tail, sizeof tail, " (virtual clock: the splash's fades took no real time)");
    }
    engine::logError("tumblepaw: start-up: " + times.report() + tail);
}


void StartupReport::finish() {
    engine::StartupTimes& times = engine::StartupTimes::instance();
    if (done_ || !times.recording()) {
        return;
    }
    times.stop();
    done_ = true;
    engine::logError("tumblepaw: start-up: " + times.report() +
                     "; the run ended before the first screen after the splash");
}

} // namespace tumblepaw
