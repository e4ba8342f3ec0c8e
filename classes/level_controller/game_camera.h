#pragma once
// GameCamera: the level's camera. It sits at the centre of the screen and
// punches in a little on every hit, relaxing over two ticks (short
// platform) or four (long platform) of the track; its own tween runs the
// pulses. The tick length is read from the parent level.

#include "engine/scene/camera2d.h"

namespace engine {
class Tween;
}

namespace tumblepaw {

class GameCamera : public engine::Camera2D {
public:
    GameCamera() : engine::Camera2D("GameCamera") {}
    explicit GameCamera(std::string name) : engine::Camera2D(std::move(name)) {}

    // Zoom from 0.97 back to 1 over two ticks.
    void shortZoom();
    // Zoom from 0.95 back to 1 over four ticks.
    void longZoom();

    engine::Tween* tween() const { return tween_; }

    void enterTree() override;
    void ready() override;

private:
    void pulse(double from, double ticks);
    // The parent level's tickLength (0 when the parent is no level).
    double parentTickLength() const;

    engine::Tween* tween_ = nullptr; // a child: lives exactly as long as the camera
};

} // namespace tumblepaw
