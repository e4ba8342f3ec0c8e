/*
 * Fills a LongPlatformLook with this pack's images, tint and particle colours and passes it to the
 * shared buildLongPlatformScene. The side and circle images are the ones the short platform uses
 * too, so new art there changes both.
 */
#include "classes/content_packs/vanilla/long_platform_scene.h"

#include "classes/long_platform/long_platform_scene.h"

namespace tumblepaw {

std::unique_ptr<LongPlatform> buildVanillaLongPlatformScene() {
    LongPlatformLook look;
    look.vanilla = true;
    look.bottomBody = "sprites/content_packs/vanilla/platform/body_bottom.png";
    look.topBody = "sprites/content_packs/vanilla/platform/body_top.png";
    look.pillar = "sprites/content_packs/vanilla/platform/pillar.png";
    look.sideLeft = "sprites/content_packs/vanilla/platform/side_left.png";
    look.sideRight = "sprites/content_packs/vanilla/platform/side_right.png";
    look.circle = "sprites/content_packs/vanilla/platform/circle.png";
    look.footprint = "sprites/content_packs/vanilla/platform/footprint.png";
    look.particle = "sprites/particles/channel_vanilla.png";
    look.studTint = engine::Color(1, 1, 1);
    // Mint sparkles turning lilac as they rise and fade.
    look.particleStart = engine::Color::fromHtml("#c8ffe9");
    // The end colour has zero alpha, so a particle has faded out completely by the end of its life
    // instead of disappearing while still visible.
    look.particleEnd = engine::Color::fromHtml("#b9a6ff").withAlpha(0);
    return buildLongPlatformScene(look);
}

} // namespace tumblepaw
