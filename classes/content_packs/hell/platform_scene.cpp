/*
 * Fills a look with the hell pack's art and tints and leaves the assembly to the shared
 * buildPlatformScene().
 */
#include "classes/content_packs/hell/platform_scene.h"

#include "classes/platform/platform_scene.h"

namespace tumblepaw {

std::unique_ptr<Platform> buildHellPlatformScene() {
    PlatformLook look;
    look.vanilla = false;
    look.body = "sprites/content_packs/hell/platform/body.png";
    // These side images, the circle and the lava crack are shared with the long platform; the body
    // and the light are not.
    look.sideLeft = "sprites/content_packs/hell/platform/side_left.png";
    look.sideRight = "sprites/content_packs/hell/platform/side_right.png";
    look.circle = "sprites/content_packs/hell/platform/circle.png";
    look.light = "sprites/content_packs/hell/platform/light.png";
    look.lavaCrack = "sprites/content_packs/hell/platform/lava_crack.png";
    // Heat under the basalt; the embers glow a touch warmer than their art.
    look.lightTint = engine::Color::fromHtml("#ffc08a");
    // The long platform sets the same tint, so changing it here alone makes the studs of the two
    // differ.
    look.studTint = engine::Color::fromHtml("#ffe0c0");
    return buildPlatformScene(look);
}

} // namespace tumblepaw
