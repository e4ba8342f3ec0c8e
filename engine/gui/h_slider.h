#pragma once
// HSlider: a horizontal range from minValue to maxValue, snapped to `step`
// (0: no snapping). A press on the track jumps the grabber there and a drag
// moves it; every change of the value emits valueChanged. Looks: style boxes
// "slider" (the track) and "grabber_area" (the filled part), icon "grabber".

#include "engine/core/signal.h"
#include "engine/gui/control.h"

namespace engine {

class HSlider : public Control {
public:
    HSlider() : HSlider("HSlider") {}
    explicit HSlider(std::string name) : Control(std::move(name)) {}

    std::string_view kind() const override { return "HSlider"; }

    double getMin() const { return min_; }
    double getMax() const { return max_; }
    double getStep() const { return step_; }
    double getValue() const { return value_; }
    void setMin(double v);
    void setMax(double v);
    void setStep(double v);
    // Snaps to the step and clamps to the range; emits valueChanged when the
    // value changes.
    void setValue(double v);
    // Sets the value without emitting (scene set-up).
    void setValueNoSignal(double v);
    // The value as a fraction of the range, 0..1.
    double getRatio() const;
    bool editable = true;

    Signal<double> valueChanged;

    // Where the grabber's centre is for a value (local x), and the reverse.
    float grabberX(double ratio) const;
    double ratioAt(float localX) const;

    Vector2 getMinimumSize() const override;
    bool guiInput(const InputEvent& event) override;
    void pointerCancelled(int finger) override;
    void drawControl(Canvas& canvas) override;

    // "value", then Control's.
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;

private:
    double snapped(double v) const;
    Vector2 grabberSize() const;

    double min_ = 0;
    double max_ = 100;
    double step_ = 1;
    double value_ = 0;
    int dragFinger_ = -1;
};

} // namespace engine
