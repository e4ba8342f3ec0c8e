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
    // The image folders of the main menu (its screens, their buttons, the
    // decorative cat), prefetched when the splash enters the scene so that
    // the menu's first frame finds them ready to draw rather than decoding
    // them all at once.
    // The splash's own images, which a window can start decoding before it
    // opens.
    static constexpr const char* IMAGE_FOLDER = "sprites/splash";
    static constexpr const char* MENU_IMAGE_FOLDERS[] = {"sprites/gui/main_menu", "sprites/gui/common",
                                                         "sprites/cat"};
    // The index of the atlas pages the content build packs the art into.
    // Where it exists the renderer draws the images from those pages, not
    // from their own files, so prefetching the files would only fill memory
    // with textures nothing draws.
    static constexpr const char* ATLAS_INDEX = "sprites/atlas/atlas.json";
    // Whether the images are drawn from their own files (no atlas), which
    // prefetching the folders above then makes ready.
    static bool imagesDrawnFromFiles();
    // Otherwise the menus' images are drawn from the shared atlas pages,
    // which are prefetched instead.
    static constexpr const char* MENU_ATLAS_FOLDER = "sprites/atlas/common";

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
