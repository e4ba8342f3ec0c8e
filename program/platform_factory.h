#pragma once
// Makes the platform the program runs on: the headless one for --headless,
// otherwise the windowed one (SDL), falling back to headless with a note on
// standard error when no window can be had.

#include "program/options.h"

#include <memory>

namespace engine {
class Platform;
}

namespace tumblepaw {

// The windowed platform, or nullptr (with `why` set) when it cannot be made.
std::unique_ptr<engine::Platform> createWindowPlatform(const Options& options, std::string& why);

} // namespace tumblepaw
