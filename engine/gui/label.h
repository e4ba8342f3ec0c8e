#pragma once
// Label: a line or block of text in one font ("font" slot) and colour
// ("font_color"), aligned in its rectangle, optionally wrapped at word
// boundaries (and between CJK characters, by the rules of line_breaking.h)
// to the rectangle's width.

#include "engine/gui/control.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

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
    std::string text_;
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
