/*
 * Picks one image for the button's current look and draws it, mirrored if asked, at its own size
 * or stretched to the control. The minimum size comes from the normal image alone, or is zero with
 * `expand`, whatever look is showing.
 */
#include "engine/gui/texture_button.h"

#include "engine/scene/canvas.h"

namespace engine {

const Texture& TextureButton::currentTexture() const {
    const Texture* pick = nullptr;
    switch (drawMode()) {
    case DrawMode::DISABLED:
        pick = &textureDisabled;
        break;
    case DrawMode::PRESSED:
        pick = &texturePressed;
        break;
    case DrawMode::HOVER:
        pick = &textureHover;
        break;
    case DrawMode::NORMAL:
        break;
    }
    // Focus only fills a gap: a hover or pressed image, if set, wins over the focused one.
    if ((pick == nullptr || !*pick) && hasFocus() && textureFocused) {
        pick = &textureFocused;
    }
    return pick != nullptr && *pick ? *pick : textureNormal;
}

Vector2 TextureButton::getMinimumSize() const {
    return expand ? Vector2{} : textureNormal.size();
}

void TextureButton::drawControl(Canvas& canvas) {
    const Texture& tex = currentTexture();
    if (!tex) {
        return;
    }
    Vector2 size = expand ? getSize() : tex.size();
    // A mirror about the rectangle's middle, put before the node's transform.
    Transform2D flip{
        {flipH ? -1.0f : 1.0f, 0}, {0, flipV ? -1.0f : 1.0f}, {flipH ? size.x : 0, flipV ? size.y : 0}};
    // Mirrored, x becomes width - x: at width 40, 10 lands on 30.
    canvas.drawTexture(tex, {{0, 0}, size}, std::nullopt, drawModulate(), drawTransform() * flip);
}

} // namespace engine
