#pragma once
// Sprite: a Node2D that draws a texture (an image under the data folder,
// "sprites/cat/body.png"), centred on its position by default, optionally a
// region of it or one frame of a sheet, optionally mirrored.

#include "engine/scene/node2d.h"
#include "engine/scene/texture.h"

#include <optional>
#include <string_view>

namespace engine {

class Sprite : public Node2D {
public:
    Sprite() : Node2D("Sprite") {}
    explicit Sprite(std::string name) : Node2D(std::move(name)) {}
    Sprite(std::string name, std::string_view texturePath) : Node2D(std::move(name)) {
        setTexture(texturePath);
    }

    Texture texture;
    bool centered = true;
    Vector2 offset;
    bool flipH = false;
    bool flipV = false;
    // Draw only this part of the texture (pixels).
    std::optional<Rect2> regionRect;
    // A sheet of hframes x vframes frames; `frame` counts left to right, then down.
    int hframes = 1;
    int vframes = 1;
    int frame = 0;

    // Loads through the texture cache (a missing file gives the placeholder).
    void setTexture(std::string_view path);
    // The drawn size: the region, one frame, or the whole texture.
    Vector2 frameSize() const;
    // The drawn rectangle in local coordinates.
    Rect2 getRect() const;

    void draw(Canvas& canvas) override;
    // Adds "frame", "offset", "offset:x|y", "flip_h", "flip_v", "centered".
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;

private:
    // The source rectangle in texture pixels.
    Rect2 sourceRect() const;
};

} // namespace engine
