#pragma once
// ColorRect: a rectangle of one colour. Takes presses, which makes it the
// usual full-screen input blocker and dimming layer.

#include "engine/gui/control.h"

namespace engine {

class ColorRect : public Control {
public:
    ColorRect() : ColorRect("ColorRect") {}
    explicit ColorRect(std::string name, Color c = {1, 1, 1, 1}) : Control(std::move(name)), color(c) {}

    std::string_view kind() const override { return "ColorRect"; }

    Color color{1, 1, 1, 1};
    void drawControl(Canvas& canvas) override;

    // "color" (and components), then Control's.
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;
};

} // namespace engine
