#pragma once
// NullRenderDriver: the headless renderer. It draws nothing and counts what
// it was asked to draw, which tests read. It measures text from the font
// files as the drawing backend lays it out (TextMeasurer), so a run without
// pictures lays every control out as a drawn run does. An offscreen renderer
// that keeps real pixels (for screenshots) can be plugged in behind it: the
// frames are passed on to it as well, all of them or only those asked for
// (drawing a picture nobody reads costs the whole frame's rendering).

#include "engine/scene/canvas.h"
#include "engine/servers/text_measurer.h"

#include <memory>

namespace engine {

class NullRenderDriver : public RenderDriver {
public:
    // Which frames reach the offscreen renderer. Text is always measured by
    // it, so the layout is the same whether a frame is drawn or not.
    enum class OffscreenDrawing { EVERY_FRAME, PAUSED };

    struct Stats {
        uint64_t frames = 0;
        // Of the last frame.
        size_t commands = 0;
        size_t textures = 0;
        size_t rects = 0;
        size_t texts = 0;
        ScreenAdjustmentState adjustment;
        Vector2 viewport;
    };

    void beginFrame(Vector2 viewportSize, Color clearColor) override;
    void submit(const Canvas& canvas) override;
    void endFrame(const ScreenAdjustmentState& adjustment) override;
    std::optional<Image> readPixels() override;
    Vector2 measureText(const Font& font, std::string_view utf8) override;

    // Passes every frame on to a driver that draws offscreen (nullptr: none).
    void setOffscreen(std::unique_ptr<RenderDriver> driver) { offscreen_ = std::move(driver); }
    RenderDriver* offscreen() const { return offscreen_.get(); }
    // Takes effect at the next frame's beginFrame.
    void setOffscreenDrawing(OffscreenDrawing drawing) { offscreenDrawing_ = drawing; }
    // Whether the frame drawn last reached the offscreen renderer.
    bool lastFrameDrawnOffscreen() const { return drawingOffscreen_; }

    const Stats& stats() const { return stats_; }
    // The commands of the last frame, kept for tests.
    const std::vector<DrawCommand>& lastCommands() const { return lastCommands_; }
    void setKeepCommands(bool keep) { keepCommands_ = keep; }

private:
    Stats stats_;
    std::unique_ptr<RenderDriver> offscreen_;
    OffscreenDrawing offscreenDrawing_ = OffscreenDrawing::EVERY_FRAME;
    // Latched at beginFrame, so a frame is passed on whole or not at all.
    bool drawingOffscreen_ = false;
    // Made on the first measure: most frames of a test measure nothing.
    std::unique_ptr<TextMeasurer> measurer_;
    std::vector<DrawCommand> lastCommands_;
    bool keepCommands_ = false;
};

} // namespace engine
