#pragma once
// The hit effect a short platform makes once, in its first frame after the
// hit: a one-shot particle burst that frees itself when its last particle
// has died. The packs' emitter scenes can take over through
// setHitEmitterFactory; until one is installed the burst below is used.

#include "engine/scene/node2d.h"

#include <functional>
#include <memory>

namespace tumblepaw {

// Makes the emitter of the vanilla pack (`vanilla` true) or of the hell pack.
using HitEmitterFactory = std::function<std::unique_ptr<engine::Node2D>(bool vanilla)>;

// The emitter a hit platform adds to its level, placed by the caller.
std::unique_ptr<engine::Node2D> makeHitEmitter(bool vanilla);

// Replaces the factory makeHitEmitter uses; an empty one restores the
// built-in burst.
void setHitEmitterFactory(HitEmitterFactory factory);

// The built-in burst: sparkles (vanilla) or embers (hell) that fly up and
// fall, then the emitter frees itself.
std::unique_ptr<engine::Node2D> makeBuiltinHitEmitter(bool vanilla);

} // namespace tumblepaw
