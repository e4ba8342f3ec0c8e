#pragma once
// RichTextLabel: wrapped text in several styles from a BBCode subset (see
// bbcode.h). Fonts come from the slots "normal_font", "bold_font",
// "italics_font" and "bold_italics_font"; text is "default_color" unless a
// [color] tag says otherwise; links are underlined, and a press and release
// on one emits metaClicked with its target. Lines wrap as labels do (see
// line_breaking.h), also where a style changes. A press elsewhere passes to the
// parent (a scroll list under the text still scrolls).

#include "engine/core/signal.h"
#include "engine/gui/bbcode.h"
#include "engine/gui/control.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class RichTextLabel : public Control {
public:
    RichTextLabel() : RichTextLabel("RichTextLabel") {}
    explicit RichTextLabel(std::string name);

    std::string_view kind() const override { return "RichTextLabel"; }

    // Replaces the content with parsed BBCode.
    void setBbcode(std::string bbcode);
    const std::string& getBbcode() const { return bbcode_; }
    // Replaces the content with plain text (no tags read).
    void setText(std::string text);
    // The text without tags.
    std::string getText() const { return bbcodePlainText(spans_); }
    const std::vector<RichTextSpan>& spans() const { return spans_; }

    // Emitted with the url's target when a link is pressed.
    Signal<std::string> metaClicked;

    // One laid-out piece of a span, in local coordinates.
    struct Piece {
        size_t span = 0;
        std::string text;
        Rect2 rect;
    };
    // The layout at the current width (computed on demand).
    const std::vector<Piece>& layout() const;
    // The height the text takes at the current width.
    float contentHeight() const;
    // Grow the minimum height to the text's height.
    bool fitContentHeight = false;

    Vector2 getMinimumSize() const override;
    bool guiInput(const InputEvent& event) override;
    void pointerCancelled(int finger) override { (void)finger, pressedPiece_ = -1; }
    void drawControl(Canvas& canvas) override;

private:
    std::shared_ptr<const Font> fontFor(const RichTextSpan& span) const;
    int linkAt(Vector2 local) const;

    // What the cached layout was made for.
    struct LayoutKey {
        uint64_t version = 0;
        float width = -1;
        std::array<const Font*, 4> fonts{};
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey currentKey() const;

    std::string bbcode_;
    std::vector<RichTextSpan> spans_;
    uint64_t version_ = 1;
    mutable std::vector<Piece> pieces_;
    mutable float height_ = 0;
    mutable LayoutKey layoutKey_;
    int pressedPiece_ = -1;
};

} // namespace engine
