#pragma once
// Label: a line or block of text in one font ("font" slot) and colour
// ("font_color"), aligned in its rectangle, optionally wrapped at word
// boundaries (and between CJK characters, by the rules of line_breaking.h)
// to the rectangle's width.
//
// The laid-out lines, their widths and the minimum size are kept between
// frames and worked out again only when something they depend on changes:
// the text, the font (which one, or its size, spacing or outline), the wrap
// width, autowrap, or what measures text. A label drawn every frame with the
// same text only looks its font up. A new language reaches a label as new
// text or a new font, so it is covered too.

#include "engine/gui/control.h"
#include "engine/servers/font.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class RenderDriver;

enum class HAlign { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, CENTER, BOTTOM };

class Label : public Control {
public:
    Label() : Label("Label") {}
    explicit Label(std::string name, std::string text = {});

    std::string_view kind() const override { return "Label"; }

    const std::string& getText() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    HAlign align = HAlign::LEFT;
    VAlign valign = VAlign::TOP;
    bool autowrap = false;
    // How many characters (code points) are drawn; -1 for all.
    int visibleCharacters = -1;

    // The lines the text is laid out in at the current width.
    std::vector<std::string> lines() const;
    float lineHeight() const;

    Vector2 getMinimumSize() const override;
    void drawControl(Canvas& canvas) override;

    // "percent_visible" (0..1 of the characters shown), then Control's.
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;

private:
    // The text in lines, with what it was laid out for.
    struct Layout {
        bool valid = false;
        std::string text;
        std::shared_ptr<const Font> font;
        // A copy of the font's fields: a font shared with others may be
        // given a new size in place.
        Font fontValue;
        const RenderDriver* measurer = nullptr;
        bool autowrap = false;
        float width = 0;

        std::vector<std::string> lines;
        std::vector<float> widths;
        float lineHeight = 0;
        Vector2 minimumSize;
    };
    // The layout for the font given (the label's "font"), made again when
    // it is out of date.
    const Layout& layout(const std::shared_ptr<const Font>& font) const;
    bool layoutIsFor(const Font& font, const std::shared_ptr<const Font>& shared,
                     const RenderDriver* measurer) const;

    std::string text_;
    mutable Layout layout_;
};

// Breaks text into lines no wider than `width` (in `measure`'s units): at
// spaces, and between CJK characters where the CJK rules allow it (no line
// starts with "」" or "。", none ends with "「"); "\n" always breaks. A word
// wider than the line stays whole on its own line.
std::vector<std::string> wrapText(std::string_view text, float width,
                                  const std::function<float(std::string_view)>& measure);

// The number of code points in UTF-8 text, and its first `count` of them.
size_t utf8Length(std::string_view text);
std::string_view utf8Prefix(std::string_view text, size_t count);

} // namespace engine
