/*
 * Collects per-frame figures in vectors while the run lasts and sorts copies of them only when the
 * line is printed. From its second call on, `process` adds the time since the call before, and it
 * reads from the tree's render driver what the last drawn frame cost. `print` turns the vectors
 * into one line, leaving out the drawing parts that have no figures.
 */
#include "program/frame_time_report.h"

#include "engine/backend/headless/null_render_driver.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <cstdio>

namespace tumblepaw {

namespace {

// Median and largest of per-frame figures.
std::string counts(std::vector<double> values, const char* format) {
    // Needs at least one value, which `print` checks before calling. With 4 values the median is
    // the third smallest, at index 2, not a mean of the middle two.
    std::sort(values.begin(), values.end());
    char median[32], most[32];
    std::snprintf(median, sizeof median, format, values[values.size() / 2]);
    std::snprintf(most, sizeof most, format, values.back());
    return std::string("median ") + median + ", most " + most;
}

std::string summary(std::vector<double> seconds) {
    if (seconds.empty()) {
        return "no figures";
    }
    std::sort(seconds.begin(), seconds.end());
    // The index is q times the count, cut to a whole number: of 150 times, 0.99 gives 148.5, so
    // index 148, the second longest. The bound keeps a q of 1 inside the vector.
    auto at = [&](double q) {
        return seconds[std::min(seconds.size() - 1, size_t(q * double(seconds.size())))];
    };
    char text[128];
    std::snprintf(text, sizeof text, "median %.2f ms, 99th percentile %.2f ms, longest %.2f ms",
                  at(0.5) * 1e3, at(0.99) * 1e3, seconds.back() * 1e3);
    return text;
}

} // namespace

FrameTimeReport::~FrameTimeReport() {
    print();
}

// Finds the node by the name its constructor gives it; null when the tree has no root or no
// report.
FrameTimeReport* FrameTimeReport::in(engine::SceneTree& tree) {
    return tree.root() != nullptr ? tree.root()->getNodeOrNull<FrameTimeReport>("FrameTimeReport") : nullptr;
}

void FrameTimeReport::print() {
    if (printed_) {
        return;
    }
    printed_ = true;
    std::string line =
        "tumblepaw: " + std::to_string(frames_) + " frames; between frames " + summary(intervals_);
    if (!drawing_.empty()) {
        line += "; drawing and presenting " + summary(drawing_);
    }
    // `noteDrawing` fills both vectors together, so this check covers `overdraw_` too.
    if (!drawCalls_.empty()) {
        line += "; draw calls " + counts(drawCalls_, "%.0f") + "; overdraw " + counts(overdraw_, "%.2f") +
                " pixels written per pixel";
    }
    engine::logError(line);
}

void FrameTimeReport::process(double delta) {
    (void)delta;
    auto now = std::chrono::steady_clock::now();
    ++frames_;
    // The first call has nothing to measure from, so n frames give n - 1 intervals.
    if (last_) {
        intervals_.push_back(std::chrono::duration<double>(now - *last_).count());
    }
    last_ = now;
    // The figure of the frame drawn last, which is the previous one.
    engine::SceneTree* t = getTree();
    engine::RenderDriver* driver = t != nullptr ? t->renderDriver() : nullptr;
    if (auto* gl = dynamic_cast<engine::GlRenderDriver*>(driver)) {
        if (gl->lastFrameSeconds() > 0) {
            drawing_.push_back(gl->lastFrameSeconds());
            noteDrawing(gl->stats());
        }
    } else if (auto* null = dynamic_cast<engine::NullRenderDriver*>(driver)) {
        // Headless: the frames the offscreen renderer drew.
        auto* offscreen = dynamic_cast<engine::OffscreenRenderDriver*>(null->offscreen());
        if (offscreen != nullptr && null->lastFrameDrawnOffscreen() && null->stats().frames > 0) {
            noteDrawing(offscreen->gl().stats());
        }
    }
}

void FrameTimeReport::noteDrawing(const engine::GlRenderDriver::Stats& stats) {
    drawCalls_.push_back(double(stats.drawCalls));
    overdraw_.push_back(stats.overdraw());
}

} // namespace tumblepaw
