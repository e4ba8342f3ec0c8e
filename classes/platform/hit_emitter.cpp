#include "classes/platform/hit_emitter.h"

#include "classes/global/resource_loader.h"
#include "classes/oneshot_particles/hit_emitter_scene.h"

namespace tumblepaw {

namespace {

HitEmitterFactory& installedFactory() {
    static HitEmitterFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<engine::Node> instantiateHitEmitter(bool vanilla, const engine::Node* context) {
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
    // Without the director (a platform tested on its own, a tool) the same
    // scene is built directly, so a hit looks the same either way.
    return buildBuiltinHitEmitterScene(vanilla);
}

void setHitEmitterFactory(HitEmitterFactory factory) {
    installedFactory() = std::move(factory);
}

std::unique_ptr<engine::Node2D> buildBuiltinHitEmitterScene(bool vanilla) {
    if (vanilla) {
        return buildHitEmitterScene();
    }
    return buildHitEmitterHellScene();
}

} // namespace tumblepaw
