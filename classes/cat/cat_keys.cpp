/*
 * Builds the cat's keyframe tracks on top of KeyframeBuilder. The constructor passes on the
 * channel table with its rest values, and the helpers turn one call into several key() calls so
 * that linked parts stay in step. Each helper returns the builder, so calls chain until build()
 * makes the animation.
 */
#include "classes/cat/cat_keys.h"

namespace tumblepaw {

namespace {

using engine::Vector2;

// Every property an animation of the cat moves, with its rest value. An
// animation that leaves a channel alone holds it at rest, so no pose leaks
// from one animation into the next.
const KeyframeBuilder::Channel CHANNELS[] = {
    {"Parts", "position", Vector2{0, 0}},
    {"Parts", "scale", Vector2{1, 1}},
    {"Parts", "rotation", 0.0},
    {"Parts/Shadow", "scale", Vector2{1, 1}},
    {"Parts/Shadow", "self_modulate:a", 1.0},
    {"Parts/Tail", "rotation", 0.0},
    {"Parts/Body", "scale", Vector2{1, 1}},
    {"Parts/Head", "position", CatKeys::HEAD_REST},
    {"Parts/Head", "rotation", 0.0},
    {"Parts/Sunglasses", "position", CatKeys::HEAD_REST + CatKeys::GLASSES_ON_HEAD},
    {"Parts/Sunglasses", "rotation", 0.0},
    {"Parts/Head/EarLeft", "rotation", 0.0},
    {"Parts/Head/EarRight", "rotation", 0.0},
    {"Parts/LegNear1", "rotation", 0.0},
    {"Parts/LegNear2", "rotation", 0.0},
    {"Parts/LegFar1", "rotation", 0.0},
    {"Parts/LegFar2", "rotation", 0.0},
    {"Parts/Head/Face/FaceIdle", "visible", true},
    {"Parts/Head/Face/FaceHappy", "visible", false},
    {"Parts/Head/Face/FaceStunned", "visible", false},
};

} // namespace

CatKeys::CatKeys(std::string name, double length, bool loop)
    : KeyframeBuilder(std::move(name), length, loop, CHANNELS) {}

CatKeys& CatKeys::head(double time, Vector2 at, double rotation, engine::Trans trans, engine::Ease ease) {
    key("Parts/Head", "position", time, at, trans, ease);
    key("Parts/Head", "rotation", time, rotation, trans, ease);
    // The sunglasses are a sibling of the head, not its child, so they need keys of their own to
    // follow it. Turning the offset keeps them in place on a tilted head; at HEAD_REST with
    // rotation 0 they land at {34, -84} + {12, -66} = {46, -150}.
    key("Parts/Sunglasses", "position", time, at + GLASSES_ON_HEAD.rotated(static_cast<float>(rotation)),
        trans, ease);
    key("Parts/Sunglasses", "rotation", time, rotation, trans, ease);
    return *this;
}

CatKeys& CatKeys::face(double time, const std::string& shown) {
    // All three are keyed at the same time, so just the match stays visible; an unknown name hides
    // them all.
    for (const char* name : {"FaceIdle", "FaceHappy", "FaceStunned"}) {
        key(std::string("Parts/Head/Face/") + name, "visible", time, shown == name, engine::Trans::LINEAR);
    }
    return *this;
}

CatKeys& CatKeys::legs(double time, double tuck, engine::Trans trans) {
    for (const char* leg : {"Parts/LegNear1", "Parts/LegNear2"}) {
        key(leg, "rotation", time, -tuck, trans);
    }
    for (const char* leg : {"Parts/LegFar1", "Parts/LegFar2"}) {
        key(leg, "rotation", time, tuck, trans);
    }
    return *this;
}

} // namespace tumblepaw
