#pragma once
// ScreenAdjustment: a node holding the colour adjustment applied to the
// whole picture after it is drawn: saturation (1 unchanged, 0 grey),
// brightness (1 unchanged) and a colour-correction gradient looked up by
// luminance, whose second colour is the colour grade (neutral grey
// (0.5, 0.5, 0.5) leaves the picture as it is). The renderer applies the
// first enabled one in tree order.

#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/scene/canvas.h"
#include "engine/scene/node_kinds.h"

#include <vector>

namespace engine {

class ScreenAdjustment : public Node {
public:
    static constexpr const char* GROUP = "__screen_adjustment";
    static constexpr Color NEUTRAL{0.5f, 0.5f, 0.5f, 1.0f};

    ScreenAdjustment();
    explicit ScreenAdjustment(std::string name);

    bool enabled = true;
    double saturation = 1;
    double brightness = 1;
    // Two points by default, both neutral.
    std::vector<GradientPoint> gradient{{0, NEUTRAL}, {1, NEUTRAL}};

    // Sets the gradient's second colour.
    void setColorGrade(Color grade);
    Color colorGrade() const;
    ScreenAdjustmentState state() const;

    // "saturation", "brightness", "color_grade" (and its components).
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;
};

} // namespace engine
