#pragma once
// The hit effect a short platform makes once, in its first frame after the
// hit: a one-shot particle burst that frees itself when it is done.
//
// It is made from the director's scene, CLS_HITEMITTER (vanilla) or
// CLS_HITEMITTER_HELL, when the director is in the tree and that scene is
// registered; otherwise the same scene is built directly. A factory
// installed with setHitEmitterFactory comes before both (tests, tools).

#include "engine/scene/node2d.h"

#include <functional>
#include <memory>

namespace tumblepaw {

using HitEmitterFactory = std::function<std::unique_ptr<engine::Node>(bool vanilla)>;

// The emitter a hit platform adds to its level; `context` is any node of
// the tree (the platform), used to find the director.
std::unique_ptr<engine::Node> instantiateHitEmitter(bool vanilla, const engine::Node* context);

// Replaces the factory instantiateHitEmitter asks first; an empty one removes it.
void setHitEmitterFactory(HitEmitterFactory factory);

// The pack's hit emitter scene built without the director: sparkles
// (vanilla) or embers (hell) that fly up and fall, then the emitter frees
// itself.
std::unique_ptr<engine::Node2D> buildBuiltinHitEmitterScene(bool vanilla);

} // namespace tumblepaw
