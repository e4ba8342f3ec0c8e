#pragma once
// ScrollContainer: a vertical scroll list. Its first child control (usually
// a VBoxContainer) is laid out at the container's width and its own minimum
// height and moved by the scroll offset; what lies outside the container is
// clipped. The wheel scrolls it, and so does a finger dragged on it, also
// when the press began on a button inside (the button's press is then
// cancelled). Looks: style box "bg", and "VScrollBar/scroll" and
// "VScrollBar/grabber" for the bar drawn while the content is taller.

#include "engine/gui/control.h"

namespace engine {

class ScrollContainer : public Control {
public:
    ScrollContainer() : ScrollContainer("ScrollContainer") {}
    explicit ScrollContainer(std::string name);

    std::string_view kind() const override { return "ScrollContainer"; }

    // Pixels scrolled per wheel notch.
    float wheelStep = 120;
    // The scroll offset, 0..maxScroll().
    float getScroll() const { return scroll_; }
    void setScroll(float y);
    float maxScroll() const;
    // The child control that scrolls (nullptr: none).
    Control* content() const;

    // Called by GuiInput when a press over this list becomes a drag; the
    // press was at `fromLocalY` (local coordinates).
    void beginDrag(int finger, float fromLocalY);
    bool isDragging() const { return dragFinger_ >= 0; }
    void stopFling() { velocity_ = 0; }

    void sortContent();
    // The scroll bar's width, kept free of content while the list scrolls.
    float barWidth() const;

    bool guiInput(const InputEvent& event) override;
    void pointerCancelled(int finger) override;
    void process(double delta) override;
    void drawControl(Canvas& canvas) override;

    // "scroll_vertical", then Control's.
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;

protected:
    void resized() override { sortContent(); }

private:
    float scroll_ = 0;
    int dragFinger_ = -1;
    // Fling speed after a drag ends, px/s (decays).
    float velocity_ = 0;
    float lastMove_ = 0;
    float lastY_ = 0;
};

} // namespace engine
