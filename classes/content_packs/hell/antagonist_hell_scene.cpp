/*
 * Builds the shared antagonist with the hell art, a deeper squash and wider arm swing than the
 * defaults, and a lower hop.
 */
#include "classes/content_packs/hell/antagonist_hell_scene.h"

#include "classes/content_packs/antagonist_scene.h"

namespace tumblepaw {

std::unique_ptr<AntagonistVanilla> buildAntagonistHellScene() {
    AntagonistLook look;
    look.name = "AntagonistHell";
    look.artDir = "sprites/antagonist/hell/";
    look.squash = 0.1f;
    // The full 16 px comes just before each beat; the double-time hop after the beat reaches 0.6
    // of it, 9.6 px.
    look.hop = 16;
    look.armSwing = 0.7;
    look.sway = 0.045;
    look.doubleTime = true;
    return buildAntagonistScene(look);
}

} // namespace tumblepaw
