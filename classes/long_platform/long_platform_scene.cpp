#include "classes/long_platform/long_platform_scene.h"

#include "engine/scene/particles2d.h"
#include "engine/scene/sprite.h"

namespace tumblepaw {

namespace {

engine::Sprite* addSprite(engine::Node* parent, std::string name, const std::string& texture) {
    return parent->addChild(std::make_unique<engine::Sprite>(std::move(name), texture));
}

void addPlate(engine::Node* platform, const LongPlatformLook& look, const std::string& prefix,
              const std::string& bodyTexture) {
    engine::Sprite* body = addSprite(platform, prefix + "Body", bodyTexture);
    if (!look.lavaCrack.empty()) {
        addSprite(body, "LavaCrack", look.lavaCrack);
    }
    addSprite(platform, prefix + "Left", look.sideLeft)->offset = {-13, 0};
    addSprite(platform, prefix + "Right", look.sideRight)->offset = {13, 0};
    for (const char* suffix : {"CircleL", "CircleC", "CircleR"}) {
        addSprite(platform, prefix + suffix, look.circle)->selfModulate = look.studTint;
    }
}

std::unique_ptr<engine::Particles2D> buildEmitter(const LongPlatformLook& look, std::string name) {
    auto emitter = std::make_unique<engine::Particles2D>(std::move(name));
    emitter->setTexture(look.particle);
    emitter->direction = {0, -1};
    emitter->colorStart = look.particleStart;
    emitter->colorEnd = look.particleEnd;
    emitter->scaleCurve = engine::Curve({{0, 0.6, 0, 3}, {0.25, 1, 0, 0}, {1, 0, -1.6, 0}});
    emitter->emitting = false;
    return emitter;
}

} // namespace

std::unique_ptr<LongPlatform> buildLongPlatformScene(const LongPlatformLook& look) {
    auto platform = std::make_unique<LongPlatform>();
    platform->vanilla = look.vanilla;

    // The pillar's bottom edge sits on the lower plate; its scale stretches
    // it up to the upper one.
    engine::Sprite* pillar = addSprite(platform.get(), "PillarBody", look.pillar);
    pillar->centered = false;
    pillar->offset = {-90, -64};

    addPlate(platform.get(), look, "Top", look.topBody);

    // Just above the lower plate, on the pillar: the lane's "press here".
    engine::Sprite* footprint = addSprite(platform.get(), "Footprint", look.footprint);
    footprint->position = {0, -92};

    addPlate(platform.get(), look, "Bottom", look.bottomBody);

    // One burst as the cat grabs the plate: a ring of dots thrown up and out.
    auto burst = buildEmitter(look, "ParticlesOneshot");
    burst->oneShot = true;
    burst->explosiveness = 1.0;
    burst->amount = 18;
    burst->lifetime = 0.55;
    burst->spread = 80;
    burst->emissionExtents = {140, 8};
    burst->initialVelocityMin = 220;
    burst->initialVelocityMax = 460;
    burst->gravity = {0, 600};
    burst->scaleMin = 0.7;
    burst->scaleMax = 1.3;
    platform->addChild(std::move(burst));

    // A steady stream rising from the plate for as long as the hold lasts.
    auto channel = buildEmitter(look, "ParticlesChannel");
    channel->amount = 16;
    channel->lifetime = 0.6;
    channel->spread = 18;
    channel->emissionExtents = {150, 6};
    channel->initialVelocityMin = 160;
    channel->initialVelocityMax = 300;
    channel->gravity = {0, -80};
    channel->scaleMin = 0.5;
    channel->scaleMax = 1.0;
    platform->addChild(std::move(channel));
    return platform;
}

} // namespace tumblepaw
