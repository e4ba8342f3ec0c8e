// The slider's value: snapped to the step from the minimum, clamped to the
// range, announced only when it changes; a press or drag sets it by position.

#include "engine/gui/h_slider.h"
#include "gui_test_support.h"

namespace engine::testing {
namespace {

struct StepCase {
    double min, max, step, set, expected;
};

class SliderSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(SliderSteps, SnapsAndClamps) {
    const StepCase& c = GetParam();
    HSlider s;
    s.setMin(c.min);
    s.setMax(c.max);
    s.setStep(c.step);
    s.setValue(c.set);
    EXPECT_DOUBLE_EQ(s.getValue(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderSteps,
                         ::testing::Values(StepCase{0, 1, 0.05, 0.52, 0.5}, StepCase{0, 1, 0.05, 0.53, 0.55},
                                           StepCase{0, 1, 0.05, 1.7, 1.0}, StepCase{0, 1, 0.05, -3, 0.0},
                                           // Steps count from the minimum, not from 0.
                                           StepCase{1, 10, 2, 4.2, 5}, StepCase{1, 10, 2, 9.9, 9},
                                           StepCase{0, 100, 0, 33.3, 33.3}));

class SliderInput : public GuiFixture {};

TEST_F(SliderInput, PressAndDragSetTheValueOnceForEachChange) {
    auto slider = std::make_unique<HSlider>("BGMSlider");
    slider->setMax(1);
    slider->setStep(0.1);
    HSlider* s = place(std::move(slider), {{100, 100}, {424, 40}});
    std::vector<double> seen;
    s->valueChanged.connect(nullptr, [&](double v) { seen.push_back(v); });

    // The grabber (24 px wide without a theme) travels 400 px.
    press({100 + 12 + 200, 120});
    move({100 + 12 + 210, 120}); // still 0.5 after snapping: no signal
    move({100 + 12 + 400, 120});
    move({900, 120}); // past the end: clamped, unchanged
    release({900, 120});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.5, 1e-9);
    EXPECT_NEAR(seen[1], 1.0, 1e-9);

    s->setValueNoSignal(0.2);
    EXPECT_EQ(seen.size(), 2u);
    s->editable = false;
    click({112, 120});
    EXPECT_NEAR(s->getValue(), 0.2, 1e-9);
}

} // namespace
} // namespace engine::testing
