#pragma once
// VBoxContainer: lays its visible child controls out top to bottom, each at
// its minimum height and the container's full width, "separation" pixels
// apart (theme constant "VBoxContainer/separation").

#include "engine/gui/control.h"

namespace engine {

class VBoxContainer : public Control {
public:
    enum class Alignment { BEGIN, CENTER, END };

    VBoxContainer() : VBoxContainer("VBoxContainer") {}
    explicit VBoxContainer(std::string name) : Control(std::move(name)) { mouseFilter = MouseFilter::PASS; }

    std::string_view kind() const override { return "VBoxContainer"; }

    Alignment alignment = Alignment::BEGIN;

    // Places the children now (also done every frame and on resize).
    void sortChildren();

    Vector2 getMinimumSize() const override;
    void process(double delta) override;
    void ready() override { sortChildren(); }

protected:
    void resized() override { sortChildren(); }
};

} // namespace engine
