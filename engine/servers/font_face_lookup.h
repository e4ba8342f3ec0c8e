#pragma once
// FontFaceLookup: which font file a text is set in and which face gives
// each of its glyphs, and how far the text then reaches. The drawing backend
// (SDL_ttf faces) and the measurer (FreeType faces, no renderer) both ask
// it, so that they pick the same face for every code point and lay lines out
// alike, and a headless run puts controls where a drawn one does:
//  - the font's own file, or the first installed fallback when it is missing;
//  - for a glyph the font lacks, the first fallback face that has it, else
//    the font's own "missing glyph";
//  - lines "\n" apart by the face's height and the extra spacings, glyphs
//    advanced by their hinted advance, the kerning pair and the spacings.
// Sizes already measured are kept per face, by text and spacing.

#include "engine/core/math.h"
#include "engine/servers/font.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFaceLookup {
public:
    // Faces for glyphs the game's fonts lack, and for a font whose file is
    // missing, in the order they are tried: from the Debian font packages
    // the game depends on.
    static constexpr const char* FALLBACK_FONTS[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };

    // The fallbacks that are installed, read through the font server the
    // first time they are asked for.
    const std::vector<std::shared_ptr<const FontData>>& fallbacks();
    // The font's own data when it is readable, else the first fallback;
    // null when there is neither.
    const std::shared_ptr<const FontData>& dataFor(const Font& font);

    // The face for `cp`: `main` when `has(main)`, else the first fallback's
    // face (`open(data)`, null when it cannot be opened) that has it, else
    // `main`.
    template <typename Face, typename Open, typename Has>
    Face* faceFor(char32_t cp, Face* main, Open open, Has has) {
        if (has(*main, cp)) {
            return main;
        }
        for (const auto& data : fallbacks()) {
            Face* f = open(data);
            if (f != nullptr && has(*f, cp)) {
                return f;
            }
        }
        return main;
    }

    // Sizes measured with one face, by text and spacing; forgotten when
    // there are too many (labels measure their text every frame).
    class Measured {
    public:
        // The size kept for this text and spacing, if any.
        const Vector2* find(const Font& font, std::string_view utf8);
        // Keeps the size of the text last given to find().
        void keep(Vector2 size);

    private:
        std::string key_;
        std::unordered_map<std::string, Vector2> sizes_;
    };

    // The widest line's advance and the lines' height, for a face whose
    // lines are `lineHeight` apart: `advance(cp)` and `kerning(prev, cp)`
    // in whole pixels.
    static Vector2 measure(const Font& font, std::string_view utf8, int lineHeight,
                           const std::function<int(char32_t)>& advance,
                           const std::function<int(char32_t, char32_t)>& kerning);

private:
    std::vector<std::shared_ptr<const FontData>> fallbacks_;
    bool fallbacksLoaded_ = false;
};

} // namespace engine
