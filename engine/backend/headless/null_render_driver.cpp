/*
 * Counts the commands of the submitted canvases and, when an offscreen driver is plugged in,
 * forwards the same calls to it. beginFrame clears the per-frame counts and decides once whether
 * to forward; submit and endFrame follow that decision.
 */
#include "engine/backend/headless/null_render_driver.h"

#include "engine/servers/font.h"

namespace engine {

void NullRenderDriver::beginFrame(Vector2 viewportSize, Color clearColor) {
    // frames is left out here: it is a running total that endFrame adds to.
    stats_.commands = stats_.textures = stats_.rects = stats_.texts = 0;
    stats_.viewport = viewportSize;
    drawingOffscreen_ = offscreen_ != nullptr && offscreenDrawing_ == OffscreenDrawing::EVERY_FRAME;
    if (drawingOffscreen_) {
        offscreen_->beginFrame(viewportSize, clearColor);
    }
}

void NullRenderDriver::submit(const Canvas& canvas) {
    for (const DrawCommand& c : canvas.commands()) {
        ++stats_.commands;
        switch (c.kind) {
        case DrawCommand::Kind::TEXTURE:
            ++stats_.textures;
            break;
        case DrawCommand::Kind::RECT:
            ++stats_.rects;
            break;
        case DrawCommand::Kind::TEXT:
            ++stats_.texts;
            break;
        // Other kinds still count in commands, so that number can exceed textures, rects and texts
        // together.
        default:
            break;
        }
    }
    if (keepCommands_) {
        lastCommands_ = canvas.commands();
    }
    if (drawingOffscreen_) {
        offscreen_->submit(canvas);
    }
}

void NullRenderDriver::endFrame(const ScreenAdjustmentState& adjustment) {
    ++stats_.frames;
    stats_.adjustment = adjustment;
    if (drawingOffscreen_) {
        offscreen_->endFrame(adjustment);
    }
}

std::optional<Image> NullRenderDriver::readPixels() {
    return offscreen_ ? offscreen_->readPixels() : std::nullopt;
}

Vector2 NullRenderDriver::measureText(const Font& font, std::string_view utf8) {
    if (offscreen_) {
        return offscreen_->measureText(font, utf8);
    }
    if (!measurer_) {
        measurer_ = std::make_unique<TextMeasurer>();
    }
    return measurer_->measure(font, utf8);
}

} // namespace engine
