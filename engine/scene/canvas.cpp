/*
 * Records drawing calls as a flat list of commands for a render driver to take in order. Texture,
 * rectangle and text calls multiply the current view in at once, so changing the view later leaves
 * recorded commands as they were. Clips sit in the same list, so their place among the draws
 * matters.
 */
#include "engine/scene/canvas.h"

#include "engine/servers/font.h"

namespace engine {

void Canvas::drawTexture(const Texture& texture, Rect2 dest, std::optional<Rect2> src, Color color,
                         const Transform2D& transform) {
    // Built in place: a command is large and the walk records hundreds a frame.
    DrawCommand& c = commands_.emplace_back();
    // Fields not assigned here keep the defaults of DrawCommand, in the other recording methods
    // too.
    c.kind = DrawCommand::Kind::TEXTURE;
    c.texture = texture;
    c.dest = dest;
    c.src = src;
    c.color = color;
    c.transform = view_ * transform;
}

void Canvas::drawRect(Rect2 rect, Color color, const Transform2D& transform, bool filled, float lineWidth) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::RECT;
    c.dest = rect;
    c.color = color;
    c.transform = view_ * transform;
    c.filled = filled;
    c.lineWidth = lineWidth;
}

void Canvas::drawText(const Font& font, std::string_view utf8, Vector2 pos, Color color,
                      const Transform2D& transform) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::TEXT;
    // The font is kept as a pointer and must outlive the command, while the text is copied and may
    // be a temporary.
    c.font = &font;
    c.text.assign(utf8);
    c.position = pos;
    c.color = color;
    c.transform = view_ * transform;
}

Vector2 Canvas::measureText(const Font& font, std::string_view utf8) const {
    return driver_ != nullptr ? driver_->measureText(font, utf8) : approximateTextSize(font, utf8);
}

void Canvas::pushClip(Rect2 viewportRect) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::PUSH_CLIP;
    // No view is applied, since the rectangle is already in viewport pixels.
    c.dest = viewportRect;
}

void Canvas::popClip() {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawCommand::Kind::POP_CLIP;
}

// A driver that does not override this measures as a canvas without a driver does.
Vector2 RenderDriver::measureText(const Font& font, std::string_view utf8) {
    return approximateTextSize(font, utf8);
}

} // namespace engine
