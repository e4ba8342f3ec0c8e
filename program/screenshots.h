#pragma once
// Takes the --screenshot pictures: after each frame, every picture whose game
// time has come is read back from the render driver and written as a
// compressed PNG. On the headless platform the offscreen renderer draws only
// the frames a picture is taken of, and nothing after the last one: a
// picture nobody reads costs a whole frame's rendering. A driver without
// pixels (headless without an offscreen renderer) is a diagnostic on
// standard error, and the run ends with a non-zero code.

#include "program/options.h"

#include <string>
#include <vector>

namespace engine {
class NullRenderDriver;
class SceneTree;
struct Image;
} // namespace engine

namespace tumblepaw {

class ScreenshotTaker {
public:
    explicit ScreenshotTaker(std::vector<Options::Screenshot> shots) : shots_(std::move(shots)) {}

    // Each picture is also drawn the plain way (the renderer's reference
    // drawing) from the same frame into `folder`, under its file name.
    void alsoDrawReference(std::string folder) { referenceFolder_ = std::move(folder); }

    // Lets `driver` (the headless platform's, with its offscreen renderer)
    // draw only the frames a picture needs. Without it every frame is drawn,
    // as a window does anyway.
    void drawOnlyPictureFrames(engine::NullRenderDriver& driver);

    // Before each frame of `elapsedSeconds`: whether it is to be drawn.
    void beforeFrame(const engine::SceneTree& tree, double elapsedSeconds);
    // After each frame: the pictures whose time has come.
    void afterFrame(engine::SceneTree& tree);
    // Every picture asked for was written (reports the missing ones on stderr).
    bool allTaken() const;

private:
    bool pending(size_t i) const { return !done_[i] && !failed_[i]; }
    void take(size_t i, engine::SceneTree& tree);
    bool takeReference(size_t i, engine::SceneTree& tree);

    std::vector<Options::Screenshot> shots_;
    std::vector<bool> done_ = std::vector<bool>(shots_.size(), false);
    std::vector<bool> failed_ = std::vector<bool>(shots_.size(), false);
    engine::NullRenderDriver* driver_ = nullptr;
    // A picture came due in a frame that was not drawn (the game changed its
    // time scale within the frame): the next frame is drawn for it.
    bool late_ = false;
    std::string referenceFolder_;
};

// Writes `image` as a compressed PNG; false when it cannot be written.
bool writePng(const std::string& path, const engine::Image& image);

} // namespace tumblepaw
