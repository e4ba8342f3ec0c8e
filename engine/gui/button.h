#pragma once
// Button: a button with a text (and an optional icon) on a style box. Its
// five looks come from the theme or overrides: style boxes "normal",
// "hover", "pressed", "disabled" and "focus" (drawn over the others while
// focused), font colours "font_color", "font_color_hover",
// "font_color_pressed", "font_color_focus", "font_color_disabled"; the font
// is the "font" slot.

#include "engine/gui/base_button.h"
#include "engine/gui/label.h"

#include <string>

namespace engine {

class Button : public BaseButton {
public:
    Button() : Button("Button") {}
    explicit Button(std::string name, std::string text = {});

    std::string_view kind() const override { return "Button"; }

    const std::string& getText() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Texture icon;
    HAlign align = HAlign::CENTER;
    // No box drawn (the text alone).
    bool flat = false;

    // The style box and font colour names of the current look.
    std::string_view styleName() const;
    std::string_view fontColorName() const;
    // The font colour the text is drawn in now.
    Color currentFontColor() const;

    Vector2 getMinimumSize() const override;
    void drawControl(Canvas& canvas) override;

protected:
    // Draws the text (and icon) inside `content`, local coordinates.
    void drawLabel(Canvas& canvas, Rect2 content, std::string_view text) const;

private:
    std::string text_;
};

} // namespace engine
