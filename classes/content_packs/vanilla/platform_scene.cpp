/*
 * Fills a PlatformLook with this pack's images and tints and passes it to the shared
 * buildPlatformScene. Unlike the long platform's look it has a single body image and a light with
 * a tint of its own.
 */
#include "classes/content_packs/vanilla/platform_scene.h"

#include "classes/platform/platform_scene.h"

namespace tumblepaw {

std::unique_ptr<Platform> buildVanillaPlatformScene() {
    PlatformLook look;
    look.vanilla = true;
    look.body = "sprites/content_packs/vanilla/platform/body.png";
    look.sideLeft = "sprites/content_packs/vanilla/platform/side_left.png";
    look.sideRight = "sprites/content_packs/vanilla/platform/side_right.png";
    look.circle = "sprites/content_packs/vanilla/platform/circle.png";
    look.light = "sprites/content_packs/vanilla/platform/light.png";
    // The art's own soft glow and gems on the purple world.
    look.lightTint = engine::Color(1, 1, 1);
    look.studTint = engine::Color(1, 1, 1);
    return buildPlatformScene(look);
}

} // namespace tumblepaw
