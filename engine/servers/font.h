#pragma once
// A scalable font: a font file (shared FontData) with a size, an outline and
// extra spacings. It is a plain value; the backend renders it, keeping its
// own cache keyed by these fields. Without a renderer, text is measured by
// TextMeasurer (from the font file) or estimated by approximateTextSize.

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/servers/font_data.h"

#include <memory>
#include <string_view>

namespace engine {

struct Font {
    std::shared_ptr<const FontData> data;
    int size = 16;
    int outlineSize = 0;
    Color outlineColor{0, 0, 0, 1};
    int extraSpacingTop = 0;
    int extraSpacingBottom = 0;
    int extraSpacingChar = 0;
    int extraSpacingSpace = 0;
    bool useFilter = false;
    bool useMipmaps = false;

    // Height of one line: the size plus the extra top and bottom spacing.
    int lineHeight() const { return size + extraSpacingTop + extraSpacingBottom; }
};

// Where a line of text drawn with its top at 0 has its baseline, and where
// an underline goes: just under the glyphs (under their outline too), as
// thick as the font's designer asks at this size.
struct TextUnderline {
    float baseline = 0;
    float top = 0;
    float thickness = 1;
};
TextUnderline underlineOf(const Font& font);

// A rough size for text without a renderer: every code point is 0.55 of the
// size wide (plus the character spacing, and the space spacing for spaces),
// lines are lineHeight() apart, "\n" breaks a line.
Vector2 approximateTextSize(const Font& font, std::string_view utf8);

} // namespace engine
