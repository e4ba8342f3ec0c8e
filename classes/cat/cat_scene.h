#pragma once
// The cat's scene: its parts (shadow, tail, legs, body, head with ears and
// faces, the hidden sunglasses), the stun-star emitter and the animation
// player with "idle_stand", "jump1_prep", "jump1_channel", "RESET" and
// "staggered_channel". Animations are authored at one second per beat; the
// level sets the playback speed from the track's tempo.

#include "classes/cat/cat.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* CAT_SCENE = "classes/cat/Cat";
// The height the cat stands at: short platforms settle 34 px lower, on the
// hit line at y = 1600.
inline constexpr float CAT_HOME_Y = 1566.0f;

std::unique_ptr<Cat> buildCatScene();

} // namespace tumblepaw
