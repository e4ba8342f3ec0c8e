#pragma once
// Makes the platform the program runs on: the headless one for --headless,
// otherwise the windowed one (SDL), falling back to headless with a note on
// standard error when no window can be had.

#include "program/options.h"

#include <memory>

namespace engine {
class Platform;
class RenderDriver;
} // namespace engine

namespace tumblepaw {

// The windowed platform, or nullptr (with `why` set) when it cannot be made.
std::unique_ptr<engine::Platform> createWindowPlatform(const Options& options, std::string& why);

// A driver that draws into pixels without a window, for --screenshot on the
// headless platform; nullptr (with `why` set) when none can be had.
std::unique_ptr<engine::RenderDriver> createOffscreenDriver(const Options& options, std::string& why);

} // namespace tumblepaw
