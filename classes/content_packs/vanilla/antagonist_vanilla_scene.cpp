/*
 * Describes this pack's antagonist as an AntagonistLook of art folder and motion amounts, and
 * leaves building the scene to the shared buildAntagonistScene.
 */
#include "classes/content_packs/vanilla/antagonist_vanilla_scene.h"

#include "classes/content_packs/antagonist_scene.h"

namespace tumblepaw {

std::unique_ptr<AntagonistVanilla> buildAntagonistVanillaScene() {
    AntagonistLook look;
    look.name = "AntagonistVanilla";
    look.artDir = "sprites/antagonist/vanilla/";
    look.squash = 0.07f;
    look.hop = 24;
    look.armSwing = 0.5;
    look.sway = 0.07;
    return buildAntagonistScene(look);
}

} // namespace tumblepaw
