#pragma once
// TextureButton: a button drawn as images, one per look (normal, pressed,
// hover, disabled, focused; a missing one falls back to normal). Its size is
// the normal image's unless `expand` stretches the images to the rectangle.

#include "engine/gui/base_button.h"

namespace engine {

class TextureButton : public BaseButton {
public:
    TextureButton() : TextureButton("TextureButton") {}
    explicit TextureButton(std::string name) : BaseButton(std::move(name)) {}

    std::string_view kind() const override { return "TextureButton"; }

    Texture textureNormal;
    Texture texturePressed;
    Texture textureHover;
    Texture textureDisabled;
    Texture textureFocused;
    bool expand = false;
    bool flipH = false;
    bool flipV = false;

    // The image of the current look.
    const Texture& currentTexture() const;

    Vector2 getMinimumSize() const override;
    void drawControl(Canvas& canvas) override;
};

} // namespace engine
