/*
 * Scrolls one child control by moving it behind a clipped rectangle. Wheel, drag, fling and the
 * scroll property go through setScroll, which clamps the offset and has sortContent size and move
 * the child. A drag follows one finger; its release turns the last move into a speed, which
 * process() applies and lets decay. process() also clamps and lays out again on each call, so
 * changes in the child's size are picked up there.
 */
#include "engine/gui/scroll_container.h"

#include "engine/gui/style_box.h"
#include "engine/gui/v_box_container.h"
#include "engine/scene/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A fling slows by this factor every second.
constexpr float FLING_DECAY = 0.02f;

} // namespace

ScrollContainer::ScrollContainer(std::string name) : Control(std::move(name)) {
    clipContents = true;
}

Control* ScrollContainer::content() const {
    for (Node* child : getChildren()) {
        if (auto* c = dynamic_cast<Control*>(child)) {
            return c;
        }
    }
    return nullptr;
}

float ScrollContainer::maxScroll() const {
    Control* c = content();
    if (c == nullptr) {
        return 0;
    }
    // Content 900 high in a container 600 high can scroll 300; content that fits gives 0.
    return std::max(0.0f, c->getCombinedMinimumSize().y - getSize().y);
}

void ScrollContainer::setScroll(float y) {
    scroll_ = std::clamp(y, 0.0f, maxScroll());
    sortContent();
}

void ScrollContainer::sortContent() {
    Control* c = content();
    if (c == nullptr) {
        return;
    }
    Vector2 size = getSize();
    // The bar takes its width from the content while there is something to scroll.
    float width = size.x - (maxScroll() > 0 ? barWidth() : 0.0f);
    // The width goes first, because wrapped text has its minimum height only for a known width.
    c->setSize({width, 0});
    float h = std::max(c->getCombinedMinimumSize().y, size.y);
    // The child sits on whole pixels while scroll_ keeps its fraction, so slow movement still adds
    // up.
    c->position = {0, -std::round(scroll_)};
    c->setSize({width, h});
    if (auto* box = dynamic_cast<VBoxContainer*>(c)) {
        box->sortChildren();
    }
}

float ScrollContainer::barWidth() const {
    return std::max(12.0f, getStyleBoxOfKind("VScrollBar", "scroll")->minimumSize().x);
}

void ScrollContainer::beginDrag(int finger, float fromLocalY) {
    dragFinger_ = finger;
    lastY_ = fromLocalY;
    // Clearing both values stops a running fling, and a press released without moving starts none.
    lastMove_ = 0;
    velocity_ = 0;
}

bool ScrollContainer::guiInput(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::WHEEL:
        // Refused when there is nothing to scroll, so the event is not used up here.
        if (event.wheel.y == 0 || maxScroll() <= 0) {
            return false;
        }
        velocity_ = 0;
        // A positive wheel.y moves towards the top: with a step of 120, one notch takes an offset
        // of 300 to 180.
        setScroll(scroll_ - event.wheel.y * wheelStep);
        return true;
    case InputEvent::Type::POINTER_DOWN:
        beginDrag(event.finger, event.position.y);
        return true;
    case InputEvent::Type::POINTER_MOTION: {
        if (event.finger != dragFinger_) {
            return false;
        }
        float moved = event.position.y - lastY_;
        lastY_ = event.position.y;
        // Subtracted so that the content follows the finger: moving down by 10 lowers the offset
        // by 10.
        setScroll(scroll_ - moved);
        lastMove_ = -moved;
        return true;
    }
    case InputEvent::Type::POINTER_UP:
        if (event.finger != dragFinger_) {
            return false;
        }
        dragFinger_ = -1;
        // The last move, taken as one frame's travel, keeps the list going.
        velocity_ = lastMove_ * 60.0f;
        lastMove_ = 0;
        return true;
    default:
        return false;
    }
}

void ScrollContainer::pointerCancelled(int finger) {
    // No fling follows a cancelled drag, as velocity_ has been 0 since beginDrag.
    if (finger == dragFinger_) {
        dragFinger_ = -1;
    }
}

void ScrollContainer::process(double delta) {
    Control::process(delta);
    if (velocity_ != 0 && dragFinger_ < 0) {
        float before = scroll_;
        setScroll(scroll_ + velocity_ * static_cast<float>(delta));
        // The power makes the decay independent of the frame rate: 1000 px/s falls to about 141
        // after half a second and to 20 after a full one.
        velocity_ *= std::pow(FLING_DECAY, static_cast<float>(delta));
        // An offset that did not change means the list has reached an end, so the fling stops
        // there.
        if (std::abs(velocity_) < 20.0f || scroll_ == before) {
            velocity_ = 0;
        }
    }
    // The content may have grown or shrunk since the last frame.
    scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
    sortContent();
}

void ScrollContainer::drawControl(Canvas& canvas) {
    Vector2 size = getSize();
    Color tint = drawModulate();
    getStyleBox("bg")->draw(canvas, {{0, 0}, size}, tint, drawTransform());
    float range = maxScroll();
    Control* c = content();
    if (range <= 0 || c == nullptr) {
        return;
    }
    // The bar's looks are items of the scroll bar's own kind.
    std::shared_ptr<const StyleBox> bar = getStyleBoxOfKind("VScrollBar", "scroll");
    std::shared_ptr<const StyleBox> grab =
        getStyleBoxOfKind("VScrollBar", dragFinger_ >= 0 ? "grabber_pressed" : "grabber");
    float width = barWidth();
    Rect2 barRect{{size.x - width, 0}, {width, size.y}};
    bar->draw(canvas, barRect, tint, drawTransform());
    float contentH = c->getCombinedMinimumSize().y;
    // For 600 of 900 visible the grabber is 400 high, and at scroll 150 of 300 it sits at y 100.
    // The lower limit of twice the bar's width keeps it visible beside very long content.
    float grabH = std::max(width * 2, size.y * size.y / contentH);
    float grabY = (size.y - grabH) * (scroll_ / range);
    grab->draw(canvas, {{barRect.position.x, grabY}, {width, grabH}}, tint, drawTransform());
}

bool ScrollContainer::setProperty(std::string_view name, const Value& value) {
    if (name == "scroll_vertical") {
        if (auto v = valueAsDouble(value)) {
            setScroll(static_cast<float>(*v));
            return true;
        }
        return false;
    }
    return Control::setProperty(name, value);
}

std::optional<Value> ScrollContainer::getProperty(std::string_view name) const {
    if (name == "scroll_vertical") {
        return Value(static_cast<double>(scroll_));
    }
    return Control::getProperty(name);
}

} // namespace engine
