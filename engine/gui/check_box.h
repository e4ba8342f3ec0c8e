#pragma once
// CheckBox: a toggle button drawn as a box with a tick and its text beside
// it. Theme items of its own kind ("CheckBox/checked", "CheckBox/unchecked"
// icons), then those of Button. Its kind is "CheckBox", not "Button".

#include "engine/gui/button.h"

namespace engine {

class CheckBox : public Button {
public:
    CheckBox() : CheckBox("CheckBox") {}
    explicit CheckBox(std::string name, std::string text = {});

    std::string_view kind() const override { return "CheckBox"; }
    std::string_view themeFallbackKind() const override { return "Button"; }

    Vector2 getMinimumSize() const override;
    void drawControl(Canvas& canvas) override;

private:
    float boxSize() const;
};

} // namespace engine
