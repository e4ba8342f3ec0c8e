#pragma once
// The kinds of node the scene layer names, as bits of Node's kind mask: the
// drawing walk asks every node of every frame whether it is drawn, starts a
// layer or adjusts the screen, without a dynamic_cast.

#include "engine/core/node.h"

namespace engine {

inline constexpr NodeKinds KIND_CANVAS_ITEM = 1 << 0;
inline constexpr NodeKinds KIND_CANVAS_LAYER = 1 << 1;
inline constexpr NodeKinds KIND_SCREEN_ADJUSTMENT = 1 << 2;
// The first bit a layer above the scene layer may take for its own kinds.
inline constexpr NodeKinds SCENE_FIRST_FREE_KIND = 1 << 3;

} // namespace engine
