#pragma once
// CatKeys: writes one keyframe animation of the cat's rig, for the cat of
// the levels and the decorative cat of the menu and end screens alike. It
// knows the rig's channels and their rest pose, and keys the parts that
// move together: the head with the sunglasses on it, the three faces, the
// near and far legs.

#include "classes/content_packs/keyframe_builder.h"
#include "engine/core/math.h"

#include <string>

namespace tumblepaw {

class CatKeys : public KeyframeBuilder {
public:
    // The head's neck pivot at rest.
    static constexpr engine::Vector2 HEAD_REST{34, -84};
    // The sunglasses sit on the head: this far from the neck pivot.
    static constexpr engine::Vector2 GLASSES_ON_HEAD{12, -66};

    CatKeys(std::string name, double length, bool loop);

    // The head at `at` turned by `rotation`, and the sunglasses with it.
    CatKeys& head(double time, engine::Vector2 at, double rotation, engine::Trans trans = engine::Trans::SINE,
                  engine::Ease ease = engine::Ease::IN_OUT);
    // Shows one of the three faces ("FaceIdle", "FaceHappy", "FaceStunned")
    // from `time` on.
    CatKeys& face(double time, const std::string& shown);
    // The near legs turned back by `tuck`, the far ones forward.
    CatKeys& legs(double time, double tuck, engine::Trans trans = engine::Trans::SINE);
};

} // namespace tumblepaw
