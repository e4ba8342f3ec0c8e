/*
 * Turns presses and drags along a track into a number between min_ and max_, and draws that number
 * as a filled track with a grabber. Pointer x becomes a ratio in ratioAt(), and setValue() snaps
 * the result and emits only if it differs. Drawing goes the other way, from getRatio() through
 * grabberX(). Both mappings use grabberSize(), so they must change together.
 */
#include "engine/gui/h_slider.h"

#include "engine/gui/style_box.h"
#include "engine/scene/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void HSlider::setMin(double v) {
    min_ = v;
    max_ = std::max(max_, min_);
    setValueNoSignal(value_);
}

void HSlider::setMax(double v) {
    max_ = v;
    min_ = std::min(min_, max_);
    setValueNoSignal(value_);
}

void HSlider::setStep(double v) {
    step_ = std::max(0.0, v);
    setValueNoSignal(value_);
}

// Steps count from min_, not from zero: with min 5 and step 10, 17 becomes 15. The clamp comes
// last because rounding can overshoot: on 0..100 with step 40, 100 rounds to 120 and is brought
// back to 100.
double HSlider::snapped(double v) const {
    if (step_ > 0) {
        v = min_ + std::round((v - min_) / step_) * step_;
    }
    return std::clamp(v, min_, max_);
}

void HSlider::setValueNoSignal(double v) {
    value_ = snapped(v);
}

void HSlider::setValue(double v) {
    double next = snapped(v);
    if (next == value_) {
        return;
    }
    value_ = next;
    valueChanged.emit(value_);
}

double HSlider::getRatio() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
}

Vector2 HSlider::grabberSize() const {
    Texture grabber = getIcon("grabber");
    return grabber ? grabber.size() : Vector2{24, 24};
}

float HSlider::grabberX(double ratio) const {
    float g = grabberSize().x;
    float usable = std::max(0.0f, getSize().x - g);
    return g / 2 + usable * static_cast<float>(std::clamp(ratio, 0.0, 1.0));
}

double HSlider::ratioAt(float localX) const {
    float g = grabberSize().x;
    float usable = getSize().x - g;
    // A slider no wider than its grabber has no travel, and dividing by it would fail.
    if (usable <= 0) {
        return 0;
    }
    return std::clamp(static_cast<double>((localX - g / 2) / usable), 0.0, 1.0);
}

Vector2 HSlider::getMinimumSize() const {
    Vector2 g = grabberSize();
    Vector2 track = getStyleBox("slider")->minimumSize();
    return {g.x, std::max(g.y, track.y)};
}

bool HSlider::guiInput(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::POINTER_DOWN:
        if (!editable) {
            return false;
        }
        dragFinger_ = event.finger;
        setValue(min_ + ratioAt(event.position.x) * (max_ - min_));
        return true;
    case InputEvent::Type::POINTER_MOTION:
        // Only the finger that pressed last moves the value; -1 means no drag.
        if (dragFinger_ != event.finger) {
            return false;
        }
        setValue(min_ + ratioAt(event.position.x) * (max_ - min_));
        return true;
    case InputEvent::Type::POINTER_UP:
        if (dragFinger_ != event.finger) {
            return false;
        }
        dragFinger_ = -1;
        return true;
    default:
        return false;
    }
}

// A cancelled drag keeps the value it had reached.
void HSlider::pointerCancelled(int finger) {
    if (finger == dragFinger_) {
        dragFinger_ = -1;
    }
}

void HSlider::drawControl(Canvas& canvas) {
    Vector2 size = getSize();
    Color tint = drawModulate();
    std::shared_ptr<const StyleBox> track = getStyleBox("slider");
    float trackH = std::max(track->minimumSize().y, 4.0f);
    Rect2 trackRect{{0, std::floor((size.y - trackH) / 2)}, {size.x, trackH}};
    track->draw(canvas, trackRect, tint, drawTransform());
    float x = grabberX(getRatio());
    std::shared_ptr<const StyleBox> area = getStyleBox("grabber_area");
    if (x > 0) {
        area->draw(canvas, {trackRect.position, {x, trackH}}, tint, drawTransform());
    }
    Texture grabber = getIcon("grabber");
    Vector2 g = grabberSize();
    Rect2 grabRect{{x - g.x / 2, std::floor((size.y - g.y) / 2)}, g};
    if (grabber) {
        canvas.drawTexture(grabber, grabRect, std::nullopt, tint, drawTransform());
    } else {
        canvas.drawRect(grabRect, Color{0.9f, 0.9f, 0.95f, 1} * tint, drawTransform());
    }
}

bool HSlider::setProperty(std::string_view name, const Value& value) {
    if (name == "value") {
        if (auto v = valueAsDouble(value)) {
            setValue(*v);
            return true;
        }
        return false;
    }
    return Control::setProperty(name, value);
}

std::optional<Value> HSlider::getProperty(std::string_view name) const {
    if (name == "value") {
        return Value(value_);
    }
    return Control::getProperty(name);
}

} // namespace engine
