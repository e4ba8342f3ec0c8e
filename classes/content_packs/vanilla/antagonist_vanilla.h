#pragma once
// AntagonistVanilla: the character that stands over the play, centred and
// 45 % of the way down the screen. Both packs' antagonists (scenes
// AntagonistVanilla and AntagonistHell) run this script with their own art.
// Its animations ("idle", "dance", "RESET") are authored at one second per
// beat, and the level sets their speed from the track's tempo, so it
// breathes and grooves in time; track events switch it between idle and
// dance and tint it. It leans a little towards the lane the cat is in.

#include "engine/core/animation_player.h"
#include "engine/core/node_ref.h"
#include "engine/scene/node2d.h"

namespace tumblepaw {

class Cat;

class AntagonistVanilla : public engine::Node2D {
public:
    static constexpr const char* ANIMATION_PLAYER = "AnimationPlayer";
    static constexpr const char* SUNGLASSES = "Parts/Mouth/Sunglasses";
    // How far it stands down the screen, as a fraction of its height.
    static constexpr float HEIGHT_FRACTION = 0.45f;
    // The lean towards the cat at the screen's edge, radians.
    static constexpr float MAX_LEAN = 0.045f;

    AntagonistVanilla() : engine::Node2D("AntagonistVanilla") {}
    explicit AntagonistVanilla(std::string name) : engine::Node2D(std::move(name)) {}

    // The level's cat, given by the level at its set-up.
    engine::NodeRef<Cat> catRef;

    // One second of authored animation lasts `multiplier` seconds (one beat).
    void setAnimationSpeed(double multiplier);
    engine::AnimationPlayer* animationPlayer() const;

    void ready() override;
    void process(double delta) override;
};

} // namespace tumblepaw
