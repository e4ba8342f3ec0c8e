#pragma once
// Canvas: the drawing interface nodes draw through, and RenderDriver: the
// backend that turns a frame's canvas into pixels.
//
// Nodes draw with their global transform; the canvas puts the view in front
// of it (the camera's for the world, the layer's for a CanvasLayer), so a
// command's `transform` is final: local coordinates to viewport pixels.
// Commands are recorded in drawing order; the driver batches them.

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/texture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Font;

struct DrawCommand {
    enum class Kind { TEXTURE, RECT, TEXT, PUSH_CLIP, POP_CLIP };

    Kind kind = Kind::RECT;
    Texture texture;
    // TEXTURE and RECT: the rectangle in local coordinates; PUSH_CLIP: the
    // clip rectangle in viewport pixels.
    Rect2 dest;
    // TEXTURE: the part of the texture in pixels (none: all of it).
    std::optional<Rect2> src;
    Color color;
    Transform2D transform;
    bool filled = true;
    float lineWidth = 1;
    // TEXT: the font stays alive for the frame (its node owns it).
    const Font* font = nullptr;
    std::string text;
    // TEXT: the top-left of the first line, in local coordinates.
    Vector2 position;
};

class RenderDriver;

class Canvas {
public:
    explicit Canvas(RenderDriver* driver = nullptr) : driver_(driver) {}

    // Draws `src` of the texture (all of it when empty) into `dest`.
    void drawTexture(const Texture& texture, Rect2 dest, std::optional<Rect2> src, Color color,
                     const Transform2D& transform);
    void drawRect(Rect2 rect, Color color, const Transform2D& transform, bool filled = true,
                  float lineWidth = 1);
    // `pos` is the top-left of the first line, in local coordinates.
    void drawText(const Font& font, std::string_view utf8, Vector2 pos, Color color,
                  const Transform2D& transform);
    // The size the driver would draw the text at (approximate without one).
    Vector2 measureText(const Font& font, std::string_view utf8) const;
    // Restricts drawing to a rectangle of viewport pixels until popClip.
    void pushClip(Rect2 viewportRect);
    void popClip();

    // The view put in front of every transform (set by the frame's renderer).
    void setViewTransform(const Transform2D& view) { view_ = view; }
    const Transform2D& viewTransform() const { return view_; }

    const std::vector<DrawCommand>& commands() const { return commands_; }
    void clear() { commands_.clear(); }
    // Starts a new frame for `driver`, keeping the command buffer's memory.
    void begin(RenderDriver* driver) {
        driver_ = driver;
        view_ = Transform2D();
        commands_.clear();
    }
    RenderDriver* driver() const { return driver_; }

private:
    RenderDriver* driver_ = nullptr;
    Transform2D view_;
    std::vector<DrawCommand> commands_;
};

// A picture read back from a driver: RGBA, 8 bits a channel, rows top first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// One point of the screen's colour-correction gradient.
struct GradientPoint {
    double offset = 0;
    Color color;
};

// The screen-wide adjustment the driver applies after drawing a frame.
struct ScreenAdjustmentState {
    bool enabled = false;
    double saturation = 1;
    double brightness = 1;
    // Looked up by luminance; (0.5, 0.5, 0.5) everywhere leaves the picture as it is.
    std::vector<GradientPoint> gradient;
};

class RenderDriver {
public:
    virtual ~RenderDriver() = default;

    // Starts a frame of the given logical size.
    virtual void beginFrame(Vector2 viewportSize, Color clearColor) = 0;
    // Draws the frame's commands, in order.
    virtual void submit(const Canvas& canvas) = 0;
    // Applies the screen adjustment; the frame is then complete.
    virtual void endFrame(const ScreenAdjustmentState& adjustment) = 0;
    // The last complete frame, when the driver keeps pixels.
    virtual std::optional<Image> readPixels() { return std::nullopt; }
    // The size the text takes when drawn with this font.
    virtual Vector2 measureText(const Font& font, std::string_view utf8);
};

} // namespace engine
