/*
 * Stores a colour adjustment and exposes it by property name. The colour grade has no field of its
 * own: it is read from and written to the second gradient point, so direct edits to the gradient
 * change it too.
 */
#include "engine/scene/screen_adjustment.h"

namespace engine {

ScreenAdjustment::ScreenAdjustment() : ScreenAdjustment("ScreenAdjustment") {}

ScreenAdjustment::ScreenAdjustment(std::string name) : Node(std::move(name)) {
    addKind(KIND_SCREEN_ADJUSTMENT);
    addToGroup(GROUP);
}

void ScreenAdjustment::setColorGrade(Color grade) {
    // Missing points are added with their index as position: an empty gradient gets neutral points
    // at 0 and 1, a single-point one only the point at 1.
    while (gradient.size() < 2) {
        gradient.push_back({static_cast<double>(gradient.size()), NEUTRAL});
    }
    gradient[1].color = grade;
}

Color ScreenAdjustment::colorGrade() const {
    return gradient.size() >= 2 ? gradient[1].color : NEUTRAL;
}

ScreenAdjustmentState ScreenAdjustment::state() const {
    return {enabled, saturation, brightness, gradient};
}

bool ScreenAdjustment::setProperty(std::string_view name, const Value& value) {
    // A value of the wrong type returns false and changes nothing; the base is not asked.
    if (name == "saturation" || name == "brightness") {
        if (const double* d = std::get_if<double>(&value)) {
            (name == "saturation" ? saturation : brightness) = *d;
            return true;
        }
        return false;
    }
    if (name == "color_grade") {
        if (const Color* c = std::get_if<Color>(&value)) {
            setColorGrade(*c);
            return true;
        }
        return false;
    }
    return Node::setProperty(name, value);
}

std::optional<Value> ScreenAdjustment::getProperty(std::string_view name) const {
    if (name == "saturation") {
        return saturation;
    }
    if (name == "brightness") {
        return brightness;
    }
    if (name == "color_grade") {
        return colorGrade();
    }
    return Node::getProperty(name);
}

} // namespace engine
