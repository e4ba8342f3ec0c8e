#pragma once
// GameCamera: the level's camera. It sits at the centre of the screen and
// punches in a little on every hit, relaxing over two ticks (short
// platform) or four (long platform) of the track; its own tween runs the
// pulses. The tick length is read from the parent level.
//
// Its zoom, as tweens and animations see it (the properties "zoom",
// "zoom:x", "zoom:y"), is the size of the visible area relative to the
// viewport: 1 at rest, below 1 magnified (0.5 shows half the width and half
// the height, at twice the size). The engine's Camera2D::zoom is the
// drawing scale, so the camera keeps it at the inverse.

#include "engine/scene/camera2d.h"

namespace engine {
class Tween;
}

namespace tumblepaw {

class GameCamera : public engine::Camera2D {
public:
    GameCamera() : engine::Camera2D("GameCamera") {}
    explicit GameCamera(std::string name) : engine::Camera2D(std::move(name)) {}

    // No pulses at all (the player's calm effects).
    bool calm = false;

    // Zoom from 0.97 back to 1 over two ticks.
    void shortZoom();
    // Zoom from 0.95 back to 1 over four ticks.
    void longZoom();

    engine::Tween* tween() const { return tween_; }

    // The visible area relative to the viewport, per axis.
    engine::Vector2 viewZoom() const;
    void setViewZoom(engine::Vector2 view);

    bool setProperty(std::string_view name, const engine::Value& value) override;
    std::optional<engine::Value> getProperty(std::string_view name) const override;

    void enterTree() override;
    void ready() override;

private:
    void pulse(double from, double ticks);
    // The parent level's tickLength (0 when the parent is no level).
    double parentTickLength() const;

    engine::Tween* tween_ = nullptr; // a child: lives exactly as long as the camera
};

} // namespace tumblepaw
