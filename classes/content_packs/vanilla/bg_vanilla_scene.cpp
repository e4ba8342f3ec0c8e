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

// Soft motes of light rising from behind the hills past the mountains into
// the sky: slow and faint, so the air moves between the hits without
// reading as falling berries.
void addMotes(engine::Node* parent) {
    auto* motes = parent->addChild(std::make_unique<engine::Particles2D>("Motes"));
    motes->position = {474, 1300};
    motes->setTexture("sprites/particles/channel_vanilla.png");
    motes->amount = 16;
    motes->lifetime = 10.0;
    motes->emissionExtents = {842, 120};
    motes->direction = {0.25f, -1};
    motes->spread = 20;
    motes->initialVelocityMin = 40;
    motes->initialVelocityMax = 85;
    motes->gravity = {5, -3};
    motes->scaleMin = 0.7;
    motes->scaleMax = 1.3;
    motes->scaleCurve = engine::Curve({{0, 0, 0, 6}, {0.2, 1, 0, 0}, {0.75, 1, 0, 0}, {1, 0, -4, 0}});
    motes->colorStart = engine::Color(1, 1, 1, 0.55f);
    motes->colorEnd = engine::Color::fromHtml("#fff1d6").withAlpha(0);
    motes->setSeed(948);
    motes->emitting = true;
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
    addMotes(bg.get());
    addSprite(bg.get(), "Hills", DIR + "hills.png", {474, 1420});
    addSprite(bg.get(), "Ground", DIR + "ground.png", {474, 1730});
    addParallax(bg.get(), "BushLeft", DIR + "bush_left.png", {-250, 1560}, 55, DOWN, 0.28);
    addParallax(bg.get(), "BushRight", DIR + "bush_right.png", {1198, 1560}, 55, DOWN, 0.28);
    return bg;
}

} // namespace tumblepaw
