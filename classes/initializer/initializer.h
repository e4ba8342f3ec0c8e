#pragma once
// Initializer: the splash, the program's first scene. It fades two images
// in and out one after the other, one fade cycle each; halfway through the
// first cycle it has the beatmap library load every track and beatmap; when
// both cycles are over it adds the game director (ResourceLoader) to the
// root, whose boot runs within that update, and frees itself.

#include "engine/core/curve.h"
#include "engine/scene/node2d.h"

#include <functional>

namespace tumblepaw {

class ResourceLoader;

class Initializer : public engine::Node2D {
public:
    static constexpr double FADE_CYCLE_TIME = 2.5;
    // The splash's own images, which a window can start decoding before it
    // opens.
    static constexpr const char* IMAGE_FOLDER = "sprites/splash";
    // The image folders of the main menu (its screens and backgrounds, their
    // buttons, the decorative cat), prefetched when the splash enters the
    // scene so that the menu's first frame finds them on the GPU rather
    // than decoding and uploading them all at once. Where the content build
    // packed them into atlas pages the renderer makes the pages ready instead.
    static constexpr const char* MENU_IMAGE_FOLDERS[] = {"sprites/gui/main_menu", "sprites/gui/common",
                                                         "sprites/cat", "sprites/particles"};

    Initializer() : engine::Node2D("Initializer") {}

    // Maps the elapsed fraction of a fade cycle (0 to 1) to an opacity.
    engine::Curve curve;
    // Time spent in the current step.
    double timer = 0.0;
    // 0: first image fading; 1: second image fading; 2: hand-over.
    int step = 0;
    bool load_oneshot = false;

    // Run right after the director has been added (its boot done): the
    // command line's level, say.
    std::function<void(ResourceLoader& director)> afterHandOver;

    void enterTree() override;
    void process(double delta) override;

private:
    void fade(const char* imageName);
    void handOver();
};

} // namespace tumblepaw
