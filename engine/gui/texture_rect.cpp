/*
 * Works out where an image goes in the control and which part of it shows, then draws it, mirrored
 * within that same place if asked.
 */
#include "engine/gui/texture_rect.h"

#include "engine/scene/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 TextureRect::getMinimumSize() const {
    return expand ? Vector2{} : texture.size();
}

Rect2 TextureRect::drawRect(std::optional<Rect2>* src) const {
    Vector2 size = getSize();
    Vector2 tex = texture.size();
    if (src != nullptr) {
        *src = std::nullopt;
    }
    // An empty image would make the ratios below divide by zero.
    if (tex.x <= 0 || tex.y <= 0) {
        return {{0, 0}, size};
    }
    switch (stretch) {
    case Stretch::SCALE:
        return {{0, 0}, size};
    case Stretch::KEEP:
        return {{0, 0}, tex};
    case Stretch::KEEP_CENTERED:
        // Rounded down to whole units: an image 10 wide in 15 starts at 2, not 2.5.
        return {{std::floor((size.x - tex.x) / 2), std::floor((size.y - tex.y) / 2)}, tex};
    case Stretch::KEEP_ASPECT:
    case Stretch::KEEP_ASPECT_CENTERED: {
        // The smaller ratio fits both sides: 200x100 in 50x50 gives 0.25, drawn 50x25 and centred
        // at y = 12.5.
        float s = std::min(size.x / tex.x, size.y / tex.y);
        Vector2 d = tex * s;
        Vector2 at = stretch == Stretch::KEEP_ASPECT ? Vector2{} : (size - d) / 2;
        return {at, d};
    }
    case Stretch::KEEP_ASPECT_COVERED: {
        // The whole rectangle is covered; the image's middle part is shown.
        float s = std::max(size.x / tex.x, size.y / tex.y);
        // Measured in image pixels: 200x100 in 50x50 gives s = 0.5 and a 100x100 part starting at
        // x = 50.
        Vector2 part = size / s;
        if (src != nullptr) {
            *src = Rect2{(tex - part) / 2, part};
        }
        return {{0, 0}, size};
    }
    }
    return {{0, 0}, size};
}

void TextureRect::drawControl(Canvas& canvas) {
    if (!texture) {
        return;
    }
    std::optional<Rect2> src;
    Rect2 dest = drawRect(&src);
    // Mirrors about the middle of `dest`, not of the control: with `dest` from 10 to 30, x becomes
    // 40 - x.
    Transform2D flip{
        {flipH ? -1.0f : 1.0f, 0},
        {0, flipV ? -1.0f : 1.0f},
        {flipH ? 2 * dest.position.x + dest.size.x : 0, flipV ? 2 * dest.position.y + dest.size.y : 0}};
    canvas.drawTexture(texture, dest, src, drawModulate(), drawTransform() * flip);
}

} // namespace engine
