#pragma once
// The short platforms' hit effects, one-shot bursts registered as
// "classes/oneshot_particles/HitEmitter" (vanilla: sparkle stars and a soft
// ring of dots) and "classes/oneshot_particles/HitEmitterHell" (hell: embers
// and sparks that cool from yellow to dark red).

#include "classes/oneshot_particles/oneshot_particles.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* HIT_EMITTER_SCENE = "classes/oneshot_particles/HitEmitter";
inline constexpr const char* HIT_EMITTER_HELL_SCENE = "classes/oneshot_particles/HitEmitterHell";

std::unique_ptr<OneshotParticles> buildHitEmitterScene();
std::unique_ptr<OneshotParticles> buildHitEmitterHellScene();

} // namespace tumblepaw
