#pragma once
// StyleBox: how a control's box is drawn (a button's face, a panel, a slider's
// track), read from theme and style files or built in code. Four kinds:
//   FLAT     a filled rectangle with a border, smooth rounded corners (drawn
//            by StyleBoxRounded) and a shadow;
//   TEXTURE  a nine-patch image (the margins stay unscaled);
//   LINE     a horizontal line through the middle (separators);
//   EMPTY    nothing.
// The content margins say where a control puts its text or children inside
// the box; together they are the box's minimum size.

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/scene/texture.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Canvas;

class StyleBox {
public:
    enum class Type { FLAT, TEXTURE, LINE, EMPTY };
    // Order of the four-number lists in files: left, top, right, bottom.
    enum Side { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };

    Type type = Type::EMPTY;

    // FLAT
    Color bgColor{0.6f, 0.6f, 0.6f, 1};
    Color borderColor{0.8f, 0.8f, 0.8f, 1};
    float borderWidth = 0;
    float cornerRadius = 0;
    Color shadowColor{0, 0, 0, 0.6f};
    float shadowSize = 0;

    // TEXTURE
    Texture texture;
    std::array<float, 4> margin{0, 0, 0, 0};
    Color modulate;

    // LINE
    Color lineColor{1, 1, 1, 1};
    float thickness = 1;

    // Where content goes inside the box. When a file gives none: the border
    // width for a flat box, the nine-patch margins for a texture box.
    std::optional<std::array<float, 4>> contentMargin;

    static std::shared_ptr<StyleBox> flat(Color bg, float cornerRadius = 0, float borderWidth = 0,
                                          Color border = {});
    static std::shared_ptr<StyleBox> empty();
    static std::shared_ptr<StyleBox> line(Color color, float thickness);

    float contentMarginOf(Side side) const;
    // The content margins added up: the smallest size the box can be drawn at.
    Vector2 minimumSize() const;
    // `rect` shrunk by the content margins.
    Rect2 contentRect(Rect2 rect) const;

    // Draws the box over `rect` (local coordinates of `transform`), tinted by `tint`.
    void draw(Canvas& canvas, Rect2 rect, Color tint, const Transform2D& transform) const;

    // Reads a box from its JSON object, `typeKey` naming the field that holds
    // the kind ("type" inside a theme, "stylebox_type" in a style file).
    // Returns nullptr and a reason in `error` for anything malformed.
    static std::shared_ptr<StyleBox> fromJson(const Variant& json, std::string* error,
                                              std::string_view typeKey = "type");
    // Loads a style file under the data folder ({"type": "stylebox", ...}).
    // A missing or malformed file logs one line on standard error and gives
    // an empty box, never nullptr. Files are read once and shared.
    static std::shared_ptr<const StyleBox> load(std::string_view path);
    static void clearCache();
};

} // namespace engine
