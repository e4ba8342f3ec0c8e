#pragma once
// The decorative cat's scene, registered as "classes/cat_dummy/CatDummy":
// the player's cat's own parts, stars and animations ("RESET",
// "idle_stand"), with the dummy's hop ("jump1_channel"), its cheer ("happy")
// and its daze ("stunned"), the jump timer and the press area.

#include "classes/cat_dummy/cat_dummy.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* CAT_DUMMY_SCENE = "classes/cat_dummy/CatDummy";

std::unique_ptr<CatDummy> buildCatDummyScene();

} // namespace tumblepaw
