#pragma once
// TextureRect: an image in a control's rectangle, at its own size or
// stretched, scaled to fit or to cover. Ignores the pointer by default.

#include "engine/gui/control.h"

namespace engine {

class TextureRect : public Control {
public:
    enum class Stretch { SCALE, KEEP, KEEP_CENTERED, KEEP_ASPECT, KEEP_ASPECT_CENTERED, KEEP_ASPECT_COVERED };

    TextureRect() : TextureRect("TextureRect") {}
    explicit TextureRect(std::string name) : Control(std::move(name)) { mouseFilter = MouseFilter::IGNORE; }

    std::string_view kind() const override { return "TextureRect"; }

    Texture texture;
    // Off: the control is at least the image's size.
    bool expand = false;
    Stretch stretch = Stretch::SCALE;
    bool flipH = false;
    bool flipV = false;

    // Where the image is drawn and which part of it, local coordinates.
    Rect2 drawRect(std::optional<Rect2>* src = nullptr) const;

    Vector2 getMinimumSize() const override;
    void drawControl(Canvas& canvas) override;
};

} // namespace engine
