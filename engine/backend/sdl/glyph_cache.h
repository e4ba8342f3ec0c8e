#pragma once
// GlyphCache: text through SDL_ttf. Faces are opened from the shared bytes
// of a FontData (TTF_OpenFontIndexRW on memory, never a copy), one per size
// and outline; each glyph is rendered once, in white, into an atlas texture
// and then drawn as a tinted quad, so a label redrawn every frame costs no
// new rendering and all text of a frame batches into few draws. Glyphs a
// font lacks come from fallback faces (DejaVu Sans, then Droid Sans
// Fallback) when those are installed, picked as the measurer picks them
// (FontFaceLookup).

#include "engine/backend/sdl/gl_functions.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/servers/font.h"
#include "engine/servers/font_face_lookup.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class GlTextureStore;

class GlyphCache {
public:
    static constexpr int ATLAS_PAGE_SIZE = 1024;

    // One glyph quad: where (local coordinates), from which atlas page.
    struct Quad {
        GLuint page = 0;
        Rect2 dest;
        Rect2 uv;
        bool outline = false;
    };

    GlyphCache(const GlFunctions& gl, GlTextureStore& textures);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Lays out `utf8` with its top-left at `pos` and calls `emit` for each
    // quad: all outline quads first, then the fill quads, so outlines never
    // cover neighbouring letters.
    void layout(const Font& font, std::string_view utf8, Vector2 pos,
                const std::function<void(const Quad&)>& emit);
    // The size layout would cover: the widest line's advance, and the lines' height.
    Vector2 measure(const Font& font, std::string_view utf8);

    // The baseline's distance below the top of a line, as layout draws it
    // (0 when the font cannot be opened).
    int ascent(const Font& font);

    // Makes the atlas's first page, unless there is one: the first text
    // drawn need not wait for it (on a software renderer, allocating its
    // 4 MB takes longer than rendering a screenful of glyphs).
    void reservePage();

    size_t glyphCount() const { return glyphsRendered_; }
    size_t pageCount() const { return pages_.size(); }
    size_t faceCount() const { return faces_.size(); }

private:
    struct Glyph {
        bool valid = false;
        GLuint page = 0;
        Rect2 uv;
        // Offset of the bitmap from the pen position on the line's top.
        Vector2 offset;
        Vector2 size;
        int advance = 0;
    };
    struct Face {
        std::shared_ptr<const FontData> data; // keeps the bytes the faces read from alive
        TTF_Font* fill = nullptr;
        TTF_Font* outline = nullptr;
        int ascent = 0;
        int height = 0;
        std::unordered_map<char32_t, Glyph> glyphs;
        std::unordered_map<char32_t, Glyph> outlineGlyphs;
        // Advances of glyphs measured but not drawn yet: a text is often
        // measured long before it is drawn (a page built hidden), or with a
        // font it never draws in, so measuring reads metrics alone.
        std::unordered_map<char32_t, int> advances;
        // FreeType loads (and hints) both glyphs to answer a kerning query,
        // so every pair is asked once.
        std::unordered_map<uint64_t, int> kerning;
        FontFaceLookup::Measured measured;
    };
    struct Page {
        GLuint texture = 0;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };
    using FaceKey = std::tuple<const FontData*, int, int>;

    Face* face(const std::shared_ptr<const FontData>& data, int size, int outline);
    const Glyph& glyph(Face& face, int size, int outline, char32_t cp, bool outlinePass);
    // The pen's advance for `cp`, as its glyph would have it, without rendering it.
    int advance(Face& face, int size, int outline, char32_t cp);
    // The face that provides `cp`: `main`, or a fallback face.
    Face* sourceFor(Face& main, int size, int outline, char32_t cp);
    // Renders `cp` from whichever face provides it; the result is placed
    // relative to `face`'s baseline.
    Glyph render(Face& face, int size, int outline, char32_t cp, bool outlinePass);
    bool pack(int w, int h, GLuint& page, int& x, int& y);
    void addPage();
    int kerning(Face& face, char32_t prev, char32_t cp);

    const GlFunctions& gl_;
    GlTextureStore& textures_;
    std::map<FaceKey, std::unique_ptr<Face>> faces_;
    FontFaceLookup lookup_;
    std::vector<Page> pages_;
    size_t glyphsRendered_ = 0;
    bool ttfHeld_ = false;
};

} // namespace engine
