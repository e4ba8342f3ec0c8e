#pragma once
// HSeparator: a horizontal rule drawn with the "separator" style box across
// the middle of its rectangle; at least "separation" pixels tall.

#include "engine/gui/control.h"

namespace engine {

class HSeparator : public Control {
public:
    HSeparator() : HSeparator("HSeparator") {}
    explicit HSeparator(std::string name) : Control(std::move(name)) { mouseFilter = MouseFilter::IGNORE; }

    std::string_view kind() const override { return "HSeparator"; }
    Vector2 getMinimumSize() const override;
    void drawControl(Canvas& canvas) override;
};

} // namespace engine
