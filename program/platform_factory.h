#pragma once
// Makes the platform the program runs on, by name, from one table: natively
// the headless one ("headless": virtual clock, no window, no sound device)
// and the windowed one ("desktop": SDL); in the browser build the page
// ("browser"). The table is the build's (platform_kinds.cpp, or
// web/platform_kinds.cpp in the browser build). Each maker also installs its
// drivers in the servers: no server makes a backend's driver itself.

#include "program/options.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Platform;
struct Servers;
} // namespace engine

namespace tumblepaw {

// A maker gives the platform, or nullptr with a sentence in `why`.
using PlatformMaker = std::unique_ptr<engine::Platform> (*)(const Options& options, engine::Servers& servers,
                                                            std::string& why);

struct PlatformKind {
    std::string_view name;
    PlatformMaker make = nullptr;
    // Shows the game to a player (a window, a page); the first such kind is
    // the one the program runs on unless it is asked for no window.
    bool shown = false;
};

// Every platform this build of the program can run on.
std::span<const PlatformKind> platformKinds();

// The platform the options ask for: "headless" for --headless and for
// --dump-save (which needs no window), the first shown kind otherwise.
std::string_view platformNameFor(const Options& options);

// Makes the platform of that name; nullptr with `why` set when there is no
// such platform or it cannot be made.
std::unique_ptr<engine::Platform> createPlatform(std::string_view name, const Options& options,
                                                 engine::Servers& servers, std::string& why);

} // namespace tumblepaw
