/*
 * Assembles a Platform from a PlatformLook: the sprites become its children, and an animation
 * player starts the shimmer by itself. The shimmer's tracks find their targets by node name, so
 * LightArray and CircleC must be spelled alike in makeShimmer and buildPlatformScene. The caller
 * owns the returned tree, and the raw sprite pointers used on the way are only borrowed from it.
 */
#include "classes/platform/platform_scene.h"

#include "engine/core/animation_player.h"
#include "engine/scene/sprite.h"

namespace tumblepaw {

namespace {

engine::Sprite* addSprite(engine::Node* parent, std::string name, const std::string& texture) {
    return parent->addChild(std::make_unique<engine::Sprite>(std::move(name), texture));
}

// A slow breathing of the glow and a twinkle of the centre stud while the
// platform falls; the script fades the glow's opacity on a hit, so the
// animation keys only scales and the studs' own tint.
engine::Animation makeShimmer() {
    // Each track's key at 1.6 repeats its value at 0, so starting over makes no visible jump;
    // change both ends together.
    engine::Animation shimmer("shimmer", 1.6, true);
    int glow = shimmer.addTrack("LightArray", "scale");
    shimmer.addKey(glow, 0.0, engine::Vector2(1.2f, 1.15f), engine::Trans::SINE);
    shimmer.addKey(glow, 0.8, engine::Vector2(1.3f, 1.3f), engine::Trans::SINE);
    shimmer.addKey(glow, 1.6, engine::Vector2(1.2f, 1.15f));
    int stud = shimmer.addTrack("CircleC", "self_modulate:a");
    shimmer.addKey(stud, 0.0, 1.0, engine::Trans::SINE);
    shimmer.addKey(stud, 0.4, 0.65, engine::Trans::SINE);
    shimmer.addKey(stud, 0.8, 1.0);
    shimmer.addKey(stud, 1.6, 1.0);
    // The stud swells to 1.2 by 0.2 s and is back at 1 by 0.6 s; the equal key at 1.6 holds it
    // there for the last second.
    int studScale = shimmer.addTrack("CircleC", "scale");
    shimmer.addKey(studScale, 0.0, engine::Vector2(1.0f, 1.0f), engine::Trans::BACK, engine::Ease::OUT);
    shimmer.addKey(studScale, 0.2, engine::Vector2(1.2f, 1.2f), engine::Trans::SINE);
    shimmer.addKey(studScale, 0.6, engine::Vector2(1.0f, 1.0f));
    shimmer.addKey(studScale, 1.6, engine::Vector2(1.0f, 1.0f));
    return shimmer;
}

} // namespace

engine::Curve defaultFollowCurve() {
    return engine::Curve({
        {0.0, 0.0, 0.0, 2.9},
        {0.7, 1.0, 0.0, 0.0},
        {1.0, 1.0, 0.0, 0.0},
    });
}

std::unique_ptr<Platform> buildPlatformScene(const PlatformLook& look) {
    auto platform = std::make_unique<Platform>();
    platform->vanilla = look.vanilla;
    platform->followCurve = defaultFollowCurve();

    engine::Sprite* light = addSprite(platform.get(), "LightArray", look.light);
    light->selfModulate = look.lightTint;

    engine::Sprite* body = addSprite(platform.get(), "SpriteBody", look.body);
    // The crack hangs under the body, not the platform, so it follows the body's transform.
    if (!look.lavaCrack.empty()) {
        addSprite(body, "LavaCrack", look.lavaCrack);
    }
    addSprite(platform.get(), "SideLeft", look.sideLeft)->offset = {-13, 0};
    addSprite(platform.get(), "SideRight", look.sideRight)->offset = {13, 0};
    for (const char* name : {"CircleL", "CircleC", "CircleR"}) {
        addSprite(platform.get(), name, look.circle)->selfModulate = look.studTint;
    }

    auto player = std::make_unique<engine::AnimationPlayer>("AnimationPlayer");
    player->addAnimation(makeShimmer());
    // Has to match the name the animation was given in makeShimmer.
    player->autoplay = "shimmer";
    platform->addChild(std::move(player));
    return platform;
}

} // namespace tumblepaw
