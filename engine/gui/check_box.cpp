/*
 * Draws a toggle as a square mark at the left of the content area with the button's label after
 * it. The mark is the theme's icon for the current state or, without one, a drawn square. boxSize
 * gives its side to both measuring and drawing, and both reserve that side plus "hseparation",
 * which keeps the text inside the size asked for.
 */
#include "engine/gui/check_box.h"

#include "engine/gui/style_box.h"
#include "engine/scene/canvas.h"
#include "engine/servers/font.h"

#include <cmath>

namespace engine {

CheckBox::CheckBox(std::string name, std::string text) : Button(std::move(name), std::move(text)) {
    toggleMode = true;
    align = HAlign::LEFT;
}

float CheckBox::boxSize() const {
    Texture tex = getIcon(isPressed() ? "checked" : "unchecked");
    if (tex) {
        // The icon's height serves as both sides of the square, so an icon that is not square is
        // drawn into a square.
        return tex.size().y;
    }
    // Without an icon the mark follows the font: size 18 gives round(16.2), so 16.
    return std::round(static_cast<float>(getFont("font")->size) * 0.9f);
}

Vector2 CheckBox::getMinimumSize() const {
    Vector2 base = Button::getMinimumSize();
    float box = boxSize();
    // The button's own minimum already holds the text and the box margins; the mark adds to the
    // width, but to the height only when it is taller than all of that.
    return {base.x + box + static_cast<float>(getConstant("hseparation")), std::max(base.y, box)};
}

void CheckBox::drawControl(Canvas& canvas) {
    Rect2 rect{{0, 0}, getSize()};
    std::shared_ptr<const StyleBox> style = getStyleBox(styleName());
    style->draw(canvas, rect, drawModulate(), drawTransform());
    Rect2 content = style->contentRect(rect);
    float box = boxSize();
    Rect2 boxRect{{content.position.x, content.position.y + std::floor((content.size.y - box) / 2)},
                  {box, box}};
    Color tint = drawModulate();
    Texture tex = getIcon(isPressed() ? "checked" : "unchecked");
    if (tex) {
        canvas.drawTexture(tex, boxRect, std::nullopt, tint, drawTransform());
    } else {
        // No icons in the theme: a drawn box, filled when ticked.
        Color line = currentFontColor() * tint;
        // The outline is 2 thick up to a side of 24, then grows with it: a side of 36 gives 3.
        canvas.drawRect(boxRect, line, drawTransform(), false, std::max(2.0f, box / 12));
        if (isPressed()) {
            // A quarter is left free on each side, so a mark of 16 is filled by a square of 8.
            float inset = box * 0.25f;
            canvas.drawRect({{boxRect.position.x + inset, boxRect.position.y + inset},
                             {box - 2 * inset, box - 2 * inset}},
                            line, drawTransform());
        }
    }
    float gap = box + static_cast<float>(getConstant("hseparation"));
    drawLabel(canvas,
              {{content.position.x + gap, content.position.y}, {content.size.x - gap, content.size.y}},
              getText());
}

} // namespace engine
