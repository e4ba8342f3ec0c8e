#include "classes/content_packs/vanilla/ghosts_scene.h"

#include "classes/content_packs/scene_kit.h"
#include "engine/core/animation.h"
#include "engine/core/animation_player.h"

#include <cmath>

namespace tumblepaw {

namespace {

using engine::Vector2;

struct GhostPlace {
    const char* name;
    const char* texture;
    Vector2 at;
    bool flipped;
    // Where in the float's cycle this ghost starts, 0..1.
    double phase;
};

constexpr GhostPlace GHOSTS[] = {
    {"Ghost1", "sprites/content_packs/vanilla/ghost.png", {130, 640}, false, 0.0},
    {"Ghost2", "sprites/content_packs/vanilla/ghost.png", {830, 520}, true, 0.45},
    {"Ghost3", "sprites/content_packs/vanilla/ghost_small.png", {270, 380}, false, 0.7},
    {"Ghost4", "sprites/content_packs/vanilla/ghost_small.png", {780, 1110}, true, 0.25},
};

constexpr double FLOAT_TIME = 4.0;

// One slow cycle: each ghost rises and sinks, drifts a little sideways and
// rocks, all on sines so the loop has no seam.
engine::Animation floatAround() {
    engine::Animation anim("float", FLOAT_TIME, true);
    constexpr int STEPS = 8;
    for (const GhostPlace& g : GHOSTS) {
        const int pos = anim.addTrack(g.name, "position");
        const int rot = anim.addTrack(g.name, "rotation");
        for (int i = 0; i <= STEPS; ++i) {
            const double t = FLOAT_TIME * i / STEPS;
            const double a = 2 * M_PI * (static_cast<double>(i) / STEPS + g.phase);
            const Vector2 offset{static_cast<float>(14 * std::sin(a)),
                                 static_cast<float>(22 * std::sin(2 * a))};
            anim.addKey(pos, t, g.at + offset, engine::Trans::SINE);
            anim.addKey(rot, t, 0.07 * std::cos(a), engine::Trans::SINE);
        }
    }
    return anim;
}

} // namespace

std::unique_ptr<Ghosts> buildGhostsScene() {
    auto ghosts = std::make_unique<Ghosts>();
    // Behind the antagonist, in front of the background.
    ghosts->zIndex = -12;
    ghosts->modulate.a = 0;
    for (const GhostPlace& g : GHOSTS) {
        scene_kit::addSprite(ghosts.get(), g.name, g.texture, g.at)->flipH = g.flipped;
    }
    auto* player = ghosts->addChild(std::make_unique<engine::AnimationPlayer>("AnimationPlayer"));
    player->addAnimation(floatAround());
    player->autoplay = "float";
    return ghosts;
}

} // namespace tumblepaw
