/*
 * Assembles the hell background from sprites, parallax elements and one ember emitter. Positions
 * are in the 948 px design, and BgHell later shifts them to suit the viewport. The order of the
 * add calls sets what covers what, and the node names are the paths BgHell looks up.
 */
#include "classes/content_packs/hell/bg_hell_scene.h"

#include "classes/content_packs/scene_kit.h"
#include "engine/scene/particles2d.h"

namespace tumblepaw {

namespace {

using scene_kit::addParallax;
using scene_kit::addSprite;
constexpr auto DOWN = ParallaxElement::DOWN;

const std::string DIR = "sprites/content_packs/hell/bg/";

// Embers rising off the lava and cooling as they climb.
void addEmbers(engine::Node* parent) {
    auto* embers = parent->addChild(std::make_unique<engine::Particles2D>("Embers"));
    // 474 is the middle of the 948 px design, so the embers stay centred when layOut() shifts the
    // background.
    embers->position = {474, 1640};
    embers->setTexture("sprites/particles/channel_hell.png");
    embers->amount = 34;
    embers->lifetime = 5.5;
    embers->emissionExtents = {842, 60};
    embers->direction = {0, -1};
    embers->spread = 18;
    embers->initialVelocityMin = 90;
    embers->initialVelocityMax = 210;
    // Negative y points up, so this pull keeps lifting the embers while the small x drifts them to
    // the right.
    embers->gravity = {10, -12};
    embers->damping = 6;
    embers->angularVelocityMin = -90;
    embers->angularVelocityMax = 90;
    embers->scaleMin = 0.45;
    embers->scaleMax = 1.1;
    // Embers start at their full scale and shrink to a fifth of it by the end of their life.
    embers->scaleCurve = engine::Curve({{0, 1, 0, 0}, {1, 0.2, -0.8, 0}});
    embers->colorStart = engine::Color::fromHtml("#ffd27a");
    // The end colour is fully transparent, so an ember fades out instead of vanishing at once.
    embers->colorEnd = engine::Color::fromHtml("#c0392b").withAlpha(0);
    embers->setSeed(1684);
    embers->emitting = true;
}

} // namespace

std::unique_ptr<BgHell> buildBgHellScene() {
    auto bg = std::make_unique<BgHell>();
    // Behind everything else of the level, whatever order it is added in.
    bg->zIndex = -20;

    // Back to front. Farther layers bounce less and a touch slower.
    addSprite(bg.get(), "Sky", DIR + "sky.png", {474, 960});
    // The x values of each left and right pair add up to 948 (here 60 + 888), which mirrors them
    // about the middle; move both together.
    addParallax(bg.get(), "LeftFarBg", DIR + "far_left.png", {60, 1000}, 16, DOWN, 0.36);
    addParallax(bg.get(), "RightFarBg", DIR + "far_right.png", {888, 1000}, 16, DOWN, 0.36);
    addParallax(bg.get(), "LeftBgPillar", DIR + "pillar_back_left.png", {-80, 1000}, 28, DOWN, 0.33);
    addParallax(bg.get(), "RightBgPillar", DIR + "pillar_back_right.png", {1028, 1000}, 28, DOWN, 0.33);
    // Added after the back pillars and before the graves, so the lava covers the pillars' feet but
    // not the graves.
    addSprite(bg.get(), "LavaFloor", DIR + "lava_floor.png", {474, 1710});
    addEmbers(bg.get());
    addParallax(bg.get(), "LeftGrave", DIR + "grave_left.png", {-200, 1580}, 55, DOWN, 0.28);
    addParallax(bg.get(), "RightGrave", DIR + "grave_right.png", {1148, 1580}, 55, DOWN, 0.28);
    // Added last to stand in front of the graves, though they bounce less: 42 against 55.
    addParallax(bg.get(), "LeftFgPillar", DIR + "pillar_front_left.png", {-230, 1050}, 42, DOWN, 0.3);
    addParallax(bg.get(), "RightFgPillar", DIR + "pillar_front_right.png", {1178, 1050}, 42, DOWN, 0.3);
    return bg;
}

} // namespace tumblepaw
