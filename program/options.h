#pragma once
// The command line of the tumblepaw program, parsed. The game reads the
// options it acts on (the level to play, autoplay, the input script) from
// this struct once it has booted.

#include "engine/core/safe_area.h"

#include <optional>
#include <string>
#include <vector>

namespace tumblepaw {

struct Options {
    struct Play {
        std::string pack;   // "vanilla", "hell", ...
        int track = 0;      // counted from 0, as createLevel takes it
        int difficulty = 0; // 0 easy, 1 medium, 2 hard
    };
    struct WindowSize {
        int width = 540;
        int height = 960;
    };
    struct Screenshot {
        std::string file;
        double atSeconds = 0;
    };

    bool help = false;
    bool headless = false;
    // Stop after this much game time (< 0: run until the game quits).
    double seconds = -1;
    std::string userDir;
    std::string dataDir;
    std::optional<Play> play;
    bool tutorial = false;
    bool autoplay = false;
    std::string inputFile;
    std::vector<Screenshot> screenshots;
    bool dumpSave = false;
    bool demoControls = false;
    // Print the frame times (median, 99th percentile) on standard error at exit.
    bool frameTimes = false;
    // Print, once the first screen after the splash is shown, where the time
    // from the launch went (standard error).
    bool startupTimes = false;
    // Each screenshot is drawn a second time, the plain way (every image
    // from its own texture, a draw call a quad, all blended), into this
    // folder under the same file name: the normal drawing must match it.
    std::string referenceScreenshots;
    // Frames per second of the virtual clock (headless) or the frame cap.
    double fps = 60;
    // The window's size in pixels; with --headless the shape of the screen
    // the viewport follows (1920 units tall, as wide as the shape makes it).
    std::optional<WindowSize> window;
    // The display's safe area in viewport units (cut-outs, rounded corners),
    // as a phone would report it.
    std::optional<engine::SafeArea> safeArea;
};

// Parses argv[1..]. On a bad option returns false and sets `error` to one
// sentence naming it.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);

// The --help text.
std::string usageText();

} // namespace tumblepaw
