/*
 * Fills a look with the hell pack's art and colours and leaves the assembly to the shared
 * buildLongPlatformScene().
 */
#include "classes/content_packs/hell/long_platform_scene.h"

#include "classes/long_platform/long_platform_scene.h"

namespace tumblepaw {

std::unique_ptr<LongPlatform> buildHellLongPlatformScene() {
    LongPlatformLook look;
    look.vanilla = false;
    look.bottomBody = "sprites/content_packs/hell/platform/body_bottom.png";
    look.topBody = "sprites/content_packs/hell/platform/body_top.png";
    look.pillar = "sprites/content_packs/hell/platform/pillar.png";
    // The side, circle and lava crack images are the short platform's too, so a change to those
    // files shows on both.
    look.sideLeft = "sprites/content_packs/hell/platform/side_left.png";
    look.sideRight = "sprites/content_packs/hell/platform/side_right.png";
    look.circle = "sprites/content_packs/hell/platform/circle.png";
    look.footprint = "sprites/content_packs/hell/platform/footprint.png";
    // The background's embers use this same texture.
    look.particle = "sprites/particles/channel_hell.png";
    look.lavaCrack = "sprites/content_packs/hell/platform/lava_crack.png";
    look.studTint = engine::Color::fromHtml("#ffe0c0");
    // Flames that cool to smoke-red as they rise.
    look.particleStart = engine::Color::fromHtml("#ffd36b");
    // Zero alpha at the end lets the particles fade out rather than pop away.
    look.particleEnd = engine::Color::fromHtml("#a3201a").withAlpha(0);
    return buildLongPlatformScene(look);
}

} // namespace tumblepaw
