#pragma once
// FontMetrics: the vertical metrics of one face of a font file, read from
// its OpenType tables (head, hhea, OS/2, post) the way FreeType reads them,
// so that text laid out here agrees with where the backend draws its
// glyphs: the baseline sits `ascentPixels` below the top of a line, and an
// underline goes where the font's designer put it, under the glyphs.

#include <string_view>

namespace engine {

struct FontMetrics {
    // 0 when the file could not be read as an OpenType font or collection.
    int unitsPerEm = 0;
    // Font units; the descender is negative (below the baseline).
    int ascender = 0;
    int descender = 0;
    // The top of the underline below the baseline (negative) and its
    // thickness, in font units.
    int underlinePosition = 0;
    int underlineThickness = 0;

    // Reads face `faceIndex` of a font file or collection; nothing read
    // (unitsPerEm 0) when the bytes are not a font.
    static FontMetrics read(std::string_view fileBytes, int faceIndex);

    bool isValid() const { return unitsPerEm > 0; }
    // The baseline's distance below a line's top at `size` pixels per em, in
    // whole pixels rounded up, as the backend's font engine computes it.
    int ascentPixels(int size) const;
    // The underline's top below the baseline and its thickness, in pixels.
    float underlineOffsetPixels(int size) const;
    float underlineThicknessPixels(int size) const;
};

} // namespace engine
