#pragma once
// Panel: a box drawn with the "panel" style box; takes presses (a panel
// under a screen's buttons keeps them from the world behind).

#include "engine/gui/control.h"

namespace engine {

class Panel : public Control {
public:
    Panel() : Panel("Panel") {}
    explicit Panel(std::string name) : Control(std::move(name)) {}

    std::string_view kind() const override { return "Panel"; }
    void drawControl(Canvas& canvas) override;
};

} // namespace engine
