#pragma once
// The antagonists' shared scene: the parts (arms behind the body, the body,
// the mouth with the hidden sunglasses) under `Parts`, whose origin sits at
// the character's feet so squashes stay on the ground, and the animation
// player with "idle", "dance" and "RESET" at one second per beat. Each pack
// gives its art and temperament.

#include "classes/content_packs/vanilla/antagonist_vanilla.h"

#include <memory>
#include <string>

namespace tumblepaw {

struct AntagonistLook {
    std::string name;
    // Folder of the pack's antagonist art, "sprites/antagonist/vanilla/".
    std::string artDir;
    // How hard it dances: the squash on the beat, the hop between beats
    // (px), the arm swing and the side sway (radians).
    float squash = 0.07f;
    float hop = 22;
    double armSwing = 0.5;
    double sway = 0.07;
    // A nod on the off-beats too (the heavy double-time of the hell tracks).
    bool doubleTime = false;
};

std::unique_ptr<AntagonistVanilla> buildAntagonistScene(const AntagonistLook& look);

} // namespace tumblepaw
