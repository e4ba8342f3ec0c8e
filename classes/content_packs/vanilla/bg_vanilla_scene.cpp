#include "classes/content_packs/vanilla/bg_vanilla_scene.h"

#include "classes/content_packs/scene_kit.h"
#include "engine/scene/particles2d.h"

namespace tumblepaw {

namespace {

using scene_kit::addParallax;
using scene_kit::addSprite;
constexpr auto UP = ParallaxElement::UP;
constexpr auto DOWN = ParallaxElement::DOWN;

const std::string DIR = "sprites/content_packs/vanilla/bg/";

// Dandelion fluff drifting up through the meadow air, slow enough to read
// as calm between the hits.
void addFluff(engine::Node* parent) {
    auto* fluff = parent->addChild(std::make_unique<engine::Particles2D>("Fluff"));
    fluff->position = {474, 1500};
    fluff->setTexture("sprites/particles/channel_vanilla.png");
    fluff->amount = 18;
    fluff->lifetime = 9.0;
    fluff->emissionExtents = {842, 260};
    fluff->direction = {0.3f, -1};
    fluff->spread = 25;
    fluff->initialVelocityMin = 35;
    fluff->initialVelocityMax = 80;
    fluff->gravity = {6, -4};
    fluff->angularVelocityMin = -40;
    fluff->angularVelocityMax = 40;
    fluff->scaleMin = 0.35;
    fluff->scaleMax = 0.8;
    fluff->scaleCurve = engine::Curve({{0, 0, 0, 8}, {0.15, 1, 0, 0}, {0.8, 1, 0, 0}, {1, 0, -5, 0}});
    fluff->colorStart = engine::Color(1, 1, 1, 0.75f);
    fluff->colorEnd = engine::Color::fromHtml("#fff4e0").withAlpha(0);
    fluff->setSeed(948);
    fluff->emitting = true;
}

} // namespace

std::unique_ptr<BgVanilla> buildBgVanillaScene() {
    auto bg = std::make_unique<BgVanilla>();
    // Behind everything else of the level, whatever order it is added in.
    bg->zIndex = -20;

    // Back to front. Farther layers bounce less and a touch slower.
    addSprite(bg.get(), "Sky", DIR + "sky.png", {474, 960});
    addParallax(bg.get(), "CloudSmall", DIR + "cloud_small.png", {520, 230}, 18, UP, 0.36);
    addParallax(bg.get(), "CloudLeftBg", DIR + "cloud_left.png", {-150, 360}, 30, UP, 0.34);
    addParallax(bg.get(), "CloudRightBg", DIR + "cloud_right.png", {1100, 470}, 30, UP, 0.34);
    addParallax(bg.get(), "MntnLeft", DIR + "mountain_left.png", {-120, 1130}, 22, DOWN, 0.32);
    addParallax(bg.get(), "MntnRight", DIR + "mountain_right.png", {1068, 1130}, 22, DOWN, 0.32);
    addSprite(bg.get(), "Hills", DIR + "hills.png", {474, 1420});
    addFluff(bg.get());
    addSprite(bg.get(), "Ground", DIR + "ground.png", {474, 1730});
    addParallax(bg.get(), "BushLeft", DIR + "bush_left.png", {-250, 1560}, 55, DOWN, 0.28);
    addParallax(bg.get(), "BushRight", DIR + "bush_right.png", {1198, 1560}, 55, DOWN, 0.28);
    return bg;
}

} // namespace tumblepaw
