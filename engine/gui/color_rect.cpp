/*
 * Fills the control's whole rectangle with one colour, multiplied by the inherited tint, and lets
 * that colour be read and set by name.
 */
#include "engine/gui/color_rect.h"

#include "engine/scene/canvas.h"

namespace engine {

void ColorRect::drawControl(Canvas& canvas) {
    canvas.drawRect({{0, 0}, getSize()}, color * drawModulate(), drawTransform());
}

bool ColorRect::setProperty(std::string_view name, const Value& value) {
    if (name == "color") {
        if (const Color* c = std::get_if<Color>(&value)) {
            color = *c;
            return true;
        }
        // A value of another kind is refused here and not offered to the base class.
        return false;
    }
    // Component names go straight to Node, past Control's and Node2D's own handling.
    if (name.starts_with("color:")) {
        return Node::setProperty(name, value);
    }
    return Control::setProperty(name, value);
}

std::optional<Value> ColorRect::getProperty(std::string_view name) const {
    if (name == "color") {
        return Value(color);
    }
    if (name.starts_with("color:")) {
        return Node::getProperty(name);
    }
    return Control::getProperty(name);
}

} // namespace engine
