#pragma once
// Takes the --screenshot pictures: after each frame, every picture whose game
// time has come is read back from the render driver and written as a PNG.
// A driver without pixels (headless without an offscreen renderer) is a
// diagnostic on standard error, and the run ends with a non-zero code.

#include "program/options.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SceneTree;
struct Image;
} // namespace engine

namespace tumblepaw {

class ScreenshotTaker {
public:
    explicit ScreenshotTaker(std::vector<Options::Screenshot> shots) : shots_(std::move(shots)) {}

    void afterFrame(engine::SceneTree& tree);
    // Every picture asked for was written (reports the missing ones on stderr).
    bool allTaken() const;

private:
    std::vector<Options::Screenshot> shots_;
    std::vector<bool> done_ = std::vector<bool>(shots_.size(), false);
    std::vector<bool> failed_ = std::vector<bool>(shots_.size(), false);
};

// An uncompressed (stored-deflate) PNG of the image; simple and dependency-free.
std::vector<uint8_t> encodePng(const engine::Image& image);
bool writePng(const std::string& path, const engine::Image& image);

} // namespace tumblepaw
