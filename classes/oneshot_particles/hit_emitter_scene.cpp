#include "classes/oneshot_particles/hit_emitter_scene.h"

#include "engine/core/color.h"

namespace tumblepaw {

namespace {

// A burst in one go that never repeats: the emitter stops by itself.
void setUpBurst(OneshotParticles& emitter) {
    emitter.oneShot = true;
    emitter.explosiveness = 1.0;
    emitter.direction = {0, -1};
    // Along the top of the platform's slab.
    emitter.emissionExtents = {120, 10};
    // Full size while rising, shrinking away as the particles fall.
    emitter.scaleCurve = engine::Curve({{0, 1, 0, 0}, {0.6, 0.8, -0.8, -0.8}, {1, 0, -2.5, 0}});
}

// A flash of small dots under the main burst: a soft, quickly fading puff
// that sells the landing.
std::unique_ptr<OneshotParticles> puff(const char* texture, engine::Color start, engine::Color end) {
    auto p = std::make_unique<OneshotParticles>("Puff");
    setUpBurst(*p);
    p->setTexture(texture);
    p->amount = 10;
    p->lifetime = 0.35;
    p->spread = 90;
    p->emissionExtents = {90, 4};
    p->initialVelocityMin = 160;
    p->initialVelocityMax = 320;
    p->gravity = {0, 0};
    p->damping = 700;
    p->scaleMin = 0.7;
    p->scaleMax = 1.2;
    p->scaleCurve = engine::Curve({{0, 1, 0, 0}, {1, 0.2, -1, 0}});
    p->colorStart = start;
    p->colorEnd = end;
    return p;
}

} // namespace

std::unique_ptr<OneshotParticles> buildHitEmitterScene() {
    auto emitter = std::make_unique<OneshotParticles>("HitEmitter");
    setUpBurst(*emitter);
    // Sparkle stars that pop up and drift down like confetti.
    emitter->setTexture("sprites/particles/hit_vanilla.png");
    emitter->amount = 14;
    emitter->lifetime = 0.65;
    emitter->spread = 70;
    emitter->initialVelocityMin = 280;
    emitter->initialVelocityMax = 540;
    emitter->angularVelocityMin = -240;
    emitter->angularVelocityMax = 240;
    emitter->gravity = {0, 950};
    emitter->scaleMin = 0.5;
    emitter->scaleMax = 1.0;
    emitter->colorStart = engine::Color(1, 1, 1, 1);
    emitter->colorEnd = engine::Color::fromHtml("#b9a6ff").withAlpha(0);
    emitter->addChild(puff("sprites/particles/channel_vanilla.png", engine::Color(1, 1, 1, 0.9f),
                           engine::Color::fromHtml("#d9ccff").withAlpha(0)));
    return emitter;
}

std::unique_ptr<OneshotParticles> buildHitEmitterHellScene() {
    auto emitter = std::make_unique<OneshotParticles>("HitEmitterHell");
    setUpBurst(*emitter);
    // Embers: faster and higher than the vanilla stars, cooling as they fall.
    emitter->setTexture("sprites/particles/hit_hell.png");
    emitter->amount = 18;
    emitter->lifetime = 0.7;
    emitter->spread = 55;
    emitter->initialVelocityMin = 380;
    emitter->initialVelocityMax = 720;
    emitter->angularVelocityMin = -90;
    emitter->angularVelocityMax = 90;
    emitter->gravity = {0, 760};
    emitter->damping = 150;
    emitter->scaleMin = 0.4;
    emitter->scaleMax = 0.9;
    emitter->colorStart = engine::Color::fromHtml("#ffe08a");
    emitter->colorEnd = engine::Color::fromHtml("#b3261e").withAlpha(0);
    emitter->addChild(puff("sprites/particles/channel_hell.png", engine::Color::fromHtml("#ffb347"),
                           engine::Color::fromHtml("#5a1010").withAlpha(0)));
    return emitter;
}

} // namespace tumblepaw
