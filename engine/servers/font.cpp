/*
 * Works out text geometry from a font's numbers without drawing anything: where an underline goes,
 * and roughly how large a text is.
 */
#include "engine/servers/font.h"

#include <algorithm>

namespace engine {

TextUnderline underlineOf(const Font& font) {
    // Default metrics stand in when the font has no data, so the calls below need no null check.
    FontMetrics none;
    const FontMetrics& m = font.data ? font.data->metrics() : none;
    TextUnderline u;
    u.baseline = static_cast<float>(font.extraSpacingTop + m.ascentPixels(font.size));
    u.top =
        u.baseline + m.underlineOffsetPixels(font.size) + static_cast<float>(std::max(0, font.outlineSize));
    u.thickness = m.underlineThicknessPixels(font.size);
    return u;
}

Vector2 approximateTextSize(const Font& font, std::string_view utf8) {
    float lineWidth = 0;
    float widest = 0;
    int lines = 1;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte belongs to the code point before it
        if (c == '\n') {
            widest = std::max(widest, lineWidth);
            lineWidth = 0;
            ++lines;
            continue;
        }
        // At size 20 with a character spacing of 1, each code point adds 11 + 1 = 12.
        lineWidth += 0.55f * float(font.size) + float(font.extraSpacingChar);
        if (c == ' ')
            lineWidth += float(font.extraSpacingSpace);
    }
    // The last line has no newline to close it, so it is compared here. Empty text comes out 0
    // wide and one line high.
    widest = std::max(widest, lineWidth);
    return {widest, float(lines * font.lineHeight())};
}

} // namespace engine
