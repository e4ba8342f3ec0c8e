#include "classes/platform/hit_emitter.h"

#include "classes/global/resource_loader.h"

#include "engine/core/color.h"
#include "engine/scene/particles2d.h"

namespace tumblepaw {

namespace {

HitEmitterFactory& installedFactory() {
    static HitEmitterFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<engine::Node> makeHitEmitter(bool vanilla, const engine::Node* context) {
    if (const HitEmitterFactory& factory = installedFactory()) {
        return factory(vanilla);
    }
    const auto* director =
        context != nullptr ? context->getNodeOrNull<ResourceLoader>("/root/ResourceLoader") : nullptr;
    if (director != nullptr) {
        const PackedScene& scene = vanilla ? director->CLS_HITEMITTER : director->CLS_HITEMITTER_HELL;
        if (scene) {
            return scene.instantiate();
        }
    }
    return makeBuiltinHitEmitter(vanilla);
}

void setHitEmitterFactory(HitEmitterFactory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<engine::Node2D> makeBuiltinHitEmitter(bool vanilla) {
    auto emitter = std::make_unique<engine::Particles2D>(vanilla ? "HitEmitter" : "HitEmitterHell");
    emitter->oneShot = true;
    emitter->explosiveness = 1.0;
    emitter->direction = {0, -1};
    emitter->emissionExtents = {120, 10};
    emitter->scaleCurve = engine::Curve({{0, 1, 0, 0}, {0.6, 0.8, -0.8, -0.8}, {1, 0, -2.5, 0}});
    if (vanilla) {
        // Sparkle stars that pop up and drift down like confetti.
        emitter->setTexture("sprites/particles/hit_vanilla.png");
        emitter->amount = 14;
        emitter->lifetime = 0.6;
        emitter->spread = 70;
        emitter->initialVelocityMin = 280;
        emitter->initialVelocityMax = 520;
        emitter->angularVelocityMin = -240;
        emitter->angularVelocityMax = 240;
        emitter->gravity = {0, 900};
        emitter->scaleMin = 0.5;
        emitter->scaleMax = 1.0;
        emitter->colorStart = engine::Color(1, 1, 1, 1);
        emitter->colorEnd = engine::Color::fromHtml("#b9a6ff").withAlpha(0);
    } else {
        // Embers: faster, rising higher, cooling from yellow to a dark red.
        emitter->setTexture("sprites/particles/hit_hell.png");
        emitter->amount = 18;
        emitter->lifetime = 0.7;
        emitter->spread = 55;
        emitter->initialVelocityMin = 380;
        emitter->initialVelocityMax = 700;
        emitter->angularVelocityMin = -90;
        emitter->angularVelocityMax = 90;
        emitter->gravity = {0, 700};
        emitter->damping = 150;
        emitter->scaleMin = 0.4;
        emitter->scaleMax = 0.9;
        emitter->colorStart = engine::Color::fromHtml("#ffe08a");
        emitter->colorEnd = engine::Color::fromHtml("#b3261e").withAlpha(0);
    }
    engine::Particles2D* raw = emitter.get();
    raw->finished.connect(raw, [raw] { raw->queueFree(); });
    raw->emitting = true;
    return emitter;
}

} // namespace tumblepaw
