/*
 * Works out which part of a texture to show and where it lands in local coordinates, then hands
 * both to the canvas. sourceRect() is the base of it all: its size is also the drawn size, one
 * local unit per texture pixel before the transform. The property methods let fields be read and
 * set by name and pass other names to Node2D.
 */
#include "engine/scene/sprite.h"

#include "engine/scene/canvas.h"

#include <algorithm>

namespace engine {

void Sprite::setTexture(std::string_view path) {
    texture = TextureCache::instance().load(path);
}

// A region wins over the sheet, and frame is then ignored. Otherwise the sheet counts are raised
// to at least 1, which avoids dividing by zero, and frame is clamped to the sheet. With 4 x 2
// frames on a 400 x 200 texture, frame 5 is column 1, row 1: the 100 x 100 cell at (100, 100).
Rect2 Sprite::sourceRect() const {
    if (regionRect) {
        return *regionRect;
    }
    Vector2 full = texture.size();
    int h = std::max(1, hframes);
    int v = std::max(1, vframes);
    Vector2 cell{full.x / h, full.y / v};
    int f = std::clamp(frame, 0, h * v - 1);
    return {{cell.x * (f % h), cell.y * (f / h)}, cell};
}

Vector2 Sprite::frameSize() const {
    return sourceRect().size;
}

Rect2 Sprite::getRect() const {
    Vector2 size = frameSize();
    Vector2 corner = offset;
    if (centered) {
        corner -= size * 0.5f;
    }
    return {corner, size};
}

void Sprite::draw(Canvas& canvas) {
    if (!texture) {
        return;
    }
    // The source rectangle once, for both the command and the drawn size.
    const Rect2 src = sourceRect();
    Vector2 corner = offset;
    if (centered) {
        corner -= src.size * 0.5f;
    }
    const Rect2 dest{corner, src.size};
    // Mirroring flips the rectangle about its own centre.
    Transform2D t = drawTransform();
    // The flip is the rightmost factor, so it acts in local space before the node's own transform.
    // A rectangle spanning x 0 to 100 sends 10 to 90 and keeps its bounds, whatever the offset.
    if (flipH || flipV) {
        Vector2 c = dest.center();
        Transform2D flip = Transform2D::translation(c) *
                           Transform2D::scaling({flipH ? -1.0f : 1.0f, flipV ? -1.0f : 1.0f}) *
                           Transform2D::translation(-c);
        t = t * flip;
    }
    canvas.drawTexture(texture, dest, src, drawModulate(), t);
}

bool Sprite::setProperty(std::string_view name, const Value& value) {
    if (name == "frame") {
        if (const double* d = std::get_if<double>(&value)) {
            // The cast drops the fraction, so 2.9 selects frame 2. The range is not checked here;
            // sourceRect() clamps when the frame is used.
            frame = static_cast<int>(*d);
            return true;
        }
        return false;
    }
    if (name == "offset") {
        if (const Vector2* v = std::get_if<Vector2>(&value)) {
            offset = *v;
            return true;
        }
        return false;
    }
    if (name == "flip_h" || name == "flip_v" || name == "centered") {
        if (const bool* b = std::get_if<bool>(&value)) {
            (name == "flip_h" ? flipH : name == "flip_v" ? flipV : centered) = *b;
            return true;
        }
        return false;
    }
    return Node2D::setProperty(name, value);
}

std::optional<Value> Sprite::getProperty(std::string_view name) const {
    if (name == "frame") {
        return static_cast<double>(frame);
    }
    if (name == "offset") {
        return offset;
    }
    if (name == "flip_h") {
        return flipH;
    }
    if (name == "flip_v") {
        return flipV;
    }
    if (name == "centered") {
        return centered;
    }
    return Node2D::getProperty(name);
}

} // namespace engine
