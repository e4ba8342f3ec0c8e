#pragma once
// TextMeasurer: the size a line of text takes, read from the font file with
// FreeType, without a renderer. It lays text out exactly as the drawing
// backend does (the same face sizing, hinted advances in whole pixels, the
// font's kerning pairs, the same fallback faces for glyphs a font lacks, the
// same line height: FontFaceLookup), so a headless run lays controls out
// where a drawn run puts them: a control sized by its text sits in the same
// place, and a scripted tap lands on the same control.

#include "engine/core/math.h"
#include "engine/servers/font.h"
#include "engine/servers/font_face_lookup.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

class TextMeasurer {
public:
    TextMeasurer();
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    // The widest line's advance and the lines' height; "\n" breaks a line.
    // approximateTextSize when no face can be opened (no FreeType, a size
    // of 0, no font and no fallback).
    Vector2 measure(const Font& font, std::string_view utf8);
    // The height of one line before the extra spacings (0: no face).
    int lineHeight(const Font& font);

    size_t faceCount() const { return faces_.size(); }

private:
    struct Face;
    using FaceKey = std::tuple<const FontData*, int>;

    Face* face(const std::shared_ptr<const FontData>& data, int size);
    int advance(Face& main, int size, char32_t cp);
    int kerning(Face& main, char32_t prev, char32_t cp);

    struct Library;
    std::unique_ptr<Library> library_;
    std::map<FaceKey, std::unique_ptr<Face>> faces_;
    FontFaceLookup lookup_;
};

} // namespace engine
