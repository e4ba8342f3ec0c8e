/*
 * Writes pictures of chosen game times as PNG files while the main loop runs. Around a frame,
 * beforeFrame forecasts whether the offscreen renderer has to draw, and afterFrame reads back what
 * came due, so the two belong in that order. shots_, done_ and failed_ are parallel by index; a
 * shot leaves the pending state once, for done or for failed, so it is tried at most once.
 * allTaken sums up at the end of the run.
 */
#include "program/screenshots.h"

#include "engine/backend/headless/null_render_driver.h"
#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/core/log.h"
#include "engine/scene/canvas.h"
#include "engine/scene/scene_renderer.h"
#include "engine/scene/scene_tree.h"

#include <filesystem>

namespace tumblepaw {

namespace {

// A picture is due once the game time is within this of its time.
constexpr double EPSILON = 1e-9;

} // namespace

bool writePng(const std::string& path, const engine::Image& image) {
    // SDL_image compresses with zlib: a picture of the game is some hundreds
    // of kilobytes instead of the 8 MB of its raw pixels.
    return engine::savePng(image, path);
}

void ScreenshotTaker::drawOnlyPictureFrames(engine::NullRenderDriver& driver) {
    driver_ = &driver;
    // Paused at once, so nothing is drawn offscreen until beforeFrame finds a picture due.
    driver_->setOffscreenDrawing(engine::NullRenderDriver::OffscreenDrawing::PAUSED);
}

void ScreenshotTaker::beforeFrame(const engine::SceneTree& tree, double elapsedSeconds) {
    if (driver_ == nullptr) {
        return;
    }
    // The game time this frame will end at: the tree adds the frame's
    // elapsed time, scaled, before it draws.
    const double endsAt = tree.time() + elapsedSeconds * tree.timeScale;
    // A picture left over from an undrawn frame forces this one, whatever the forecast says.
    bool draw = late_;
    for (size_t i = 0; i < shots_.size() && !draw; ++i) {
        // At time 1.98 with 0.02 s to come and scale 1, a shot at 2.0 is due; EPSILON absorbs a
        // sum that lands a hair below.
        draw = pending(i) && endsAt + EPSILON >= shots_[i].atSeconds;
    }
    driver_->setOffscreenDrawing(draw ? engine::NullRenderDriver::OffscreenDrawing::EVERY_FRAME
                                      : engine::NullRenderDriver::OffscreenDrawing::PAUSED);
}

void ScreenshotTaker::afterFrame(engine::SceneTree& tree) {
    late_ = false;
    for (size_t i = 0; i < shots_.size(); ++i) {
        if (!pending(i) || tree.time() + EPSILON < shots_[i].atSeconds) {
            continue;
        }
        if (driver_ != nullptr && !driver_->lastFrameDrawnOffscreen()) {
            late_ = true;
            // The shot stays pending, so the next frame can still take it.
            continue;
        }
        take(i, tree);
    }
}

void ScreenshotTaker::take(size_t i, engine::SceneTree& tree) {
    std::optional<engine::Image> picture;
    if (engine::RenderDriver* driver = tree.renderDriver()) {
        picture = driver->readPixels();
    }
    if (!picture) {
        engine::logError("tumblepaw: screenshot " + shots_[i].file +
                         " not taken: this renderer keeps no pixels");
        failed_[i] = true;
    } else if (!writePng(shots_[i].file, *picture)) {
        engine::logError("tumblepaw: screenshot " + shots_[i].file + " could not be written");
        failed_[i] = true;
    } else {
        // With a reference folder set, a shot is done only when both files were written; the first
        // file stays even if the second fails.
        done_[i] = referenceFolder_.empty() || takeReference(i, tree);
        failed_[i] = !done_[i];
    }
}

bool ScreenshotTaker::takeReference(size_t i, engine::SceneTree& tree) {
    auto* offscreen =
        driver_ != nullptr ? dynamic_cast<engine::OffscreenRenderDriver*>(driver_->offscreen()) : nullptr;
    // Folders in the shot's path are dropped: "out/menu.png" with folder "ref" gives
    // "ref/menu.png".
    const std::string file =
        (std::filesystem::path(referenceFolder_) / std::filesystem::path(shots_[i].file).filename()).string();
    if (offscreen == nullptr) {
        engine::logError("tumblepaw: reference picture " + file + " not taken: no offscreen renderer");
        return false;
    }
    // The same frame again, nothing in the tree having moved.
    engine::GlRenderDriver& gl = offscreen->gl();
    const engine::GlRenderDriver::Drawing before = gl.drawing();
    gl.setDrawing(engine::GlRenderDriver::Drawing::REFERENCE);
    engine::SceneRenderer renderer;
    renderer.renderFrame(tree, *offscreen);
    std::optional<engine::Image> picture = offscreen->readPixels();
    // Put back before the returns below, so later frames are drawn as before.
    gl.setDrawing(before);
    std::error_code ec;
    // With an error code this does not throw; a missing folder shows up as a failed write below.
    std::filesystem::create_directories(referenceFolder_, ec);
    if (!picture || !writePng(file, *picture)) {
        engine::logError("tumblepaw: reference picture " + file + " could not be written");
        return false;
    }
    return true;
}

bool ScreenshotTaker::allTaken() const {
    bool all = true;
    for (size_t i = 0; i < shots_.size(); ++i) {
        if (!done_[i]) {
            // Failed shots were logged when they failed, so this reports the ones that never came
            // due.
            if (!failed_[i]) {
                engine::logError("tumblepaw: screenshot " + shots_[i].file +
                                 " not taken: the run ended before " + std::to_string(shots_[i].atSeconds) +
                                 " s");
            }
            all = false;
        }
    }
    return all;
}

} // namespace tumblepaw
