/*
 * Measures and draws a text with an optional icon on a themed box. The look from drawMode is
 * turned into theme item names, which the Control getters resolve to a box and a colour.
 * getMinimumSize and drawLabel add up icon, gap and text by the same rule, so a change to one has
 * to be made in the other. drawLabel takes its area and text as arguments, so a subclass can place
 * the label beside content of its own.
 */
#include "engine/gui/button.h"

#include "engine/gui/style_box.h"
#include "engine/scene/canvas.h"
#include "engine/servers/font.h"

#include <cmath>

namespace engine {

Button::Button(std::string name, std::string text) : BaseButton(std::move(name)), text_(std::move(text)) {}

std::string_view Button::styleName() const {
    switch (drawMode()) {
    case DrawMode::DISABLED:
        return "disabled";
    case DrawMode::PRESSED:
        return "pressed";
    case DrawMode::HOVER:
        return "hover";
    case DrawMode::NORMAL:
        break;
    }
    return "normal";
}

std::string_view Button::fontColorName() const {
    switch (drawMode()) {
    case DrawMode::DISABLED:
        return "font_color_disabled";
    case DrawMode::PRESSED:
        return "font_color_pressed";
    case DrawMode::HOVER:
        return "font_color_hover";
    case DrawMode::NORMAL:
        break;
    }
    // Focus changes the colour only in the normal look; disabled, pressed and hover have returned
    // by now.
    return hasFocus() ? "font_color_focus" : "font_color";
}

Color Button::currentFontColor() const {
    return getColor(fontColorName());
}

Vector2 Button::getMinimumSize() const {
    std::shared_ptr<const Font> font = getFont("font");
    Vector2 text = text_.empty() ? Vector2{} : measureText(*font, text_);
    // At least one line high even with no text, so an empty button does not collapse and keeps its
    // height when a single line of that height is set.
    text.y = std::max(text.y, static_cast<float>(font->lineHeight()));
    if (icon) {
        text.x += icon.size().x + (text_.empty() ? 0 : static_cast<float>(getConstant("hseparation")));
        text.y = std::max(text.y, icon.size().y);
    }
    // Measured with the "normal" box whatever the current look, so hovering or pressing does not
    // change the minimum size.
    Vector2 box = getStyleBox("normal")->minimumSize();
    return {std::ceil(text.x + box.x), std::ceil(text.y + box.y)};
}

void Button::drawLabel(Canvas& canvas, Rect2 content, std::string_view text) const {
    std::shared_ptr<const Font> font = getFont("font");
    Vector2 size = text.empty() ? Vector2{} : measureText(*font, text);
    // The gap counts only when there is both an icon and a text, as in getMinimumSize.
    float iconW =
        icon ? icon.size().x + (text.empty() ? 0 : static_cast<float>(getConstant("hseparation"))) : 0;
    float total = size.x + iconW;
    // Centring rounds down to a whole offset: content 100 wide and a label of 41 give floor(29.5),
    // so 29. A label wider than the content gets a negative offset and sticks out on both sides.
    float x = align == HAlign::LEFT    ? content.position.x
              : align == HAlign::RIGHT ? content.position.x + content.size.x - total
                                       : content.position.x + std::floor((content.size.x - total) / 2);
    Color tint = drawModulate();
    if (icon) {
        float iy = content.position.y + std::floor((content.size.y - icon.size().y) / 2);
        canvas.drawTexture(icon, {{x, iy}, icon.size()}, std::nullopt, tint, drawTransform());
        x += iconW;
    }
    if (!text.empty()) {
        float y = content.position.y + std::floor((content.size.y - size.y) / 2);
        canvas.drawText(*font, text, {x, y}, currentFontColor() * tint, drawTransform());
    }
}

void Button::drawControl(Canvas& canvas) {
    Rect2 rect{{0, 0}, getSize()};
    std::shared_ptr<const StyleBox> box = getStyleBox(styleName());
    if (!flat) {
        box->draw(canvas, rect, drawModulate(), drawTransform());
    }
    // Drawn over the look's box and under the label, and also when `flat` has left the box out.
    if (hasFocus() && !isDisabled()) {
        getStyleBox("focus")->draw(canvas, rect, drawModulate(), drawTransform());
    }
    // The content area comes from the current look's box, even when flat, so a look with other
    // margins moves the label.
    drawLabel(canvas, box->contentRect(rect), text_);
}

} // namespace engine
