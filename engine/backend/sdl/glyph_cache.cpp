/*
 * Turns text into quads that sample shared atlas textures. layout() and measure() find a Face for
 * the font's data, size and outline, then work through that face's own caches; a glyph missing
 * from them goes through render(), which rasterises it, trims it, finds it a place with pack() and
 * uploads it. The atlas pages are shared by all faces. Drawing and reserving a page issue OpenGL
 * calls, so the context must be current for them, while measuring reads font metrics alone.
 */
#include "engine/backend/sdl/glyph_cache.h"

#include "engine/backend/sdl/gl_texture_store.h"
#include "engine/core/log.h"
#include "engine/core/startup_times.h"
#include "engine/servers/servers.h"
#include "engine/servers/utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {

// The font goes on reading from `data`'s bytes for as long as it is open, so the caller must keep
// them alive. The 1 passed to SDL_ttf hands it the stream, which it closes with the font, or at
// once when opening fails. Returns null on failure.
TTF_Font* openFace(const FontData& data, int size, int outline) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.bytes().data(), int(data.bytes().size()));
    if (rw == nullptr) {
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFontIndexRW(rw, 1, size, data.faceIndex());
    if (f != nullptr) {
        TTF_SetFontKerning(f, 1);
        if (outline > 0) {
            TTF_SetFontOutline(f, outline);
        }
    }
    return f;
}

} // namespace

GlyphCache::GlyphCache(const GlFunctions& gl, GlTextureStore& textures) : gl_(gl), textures_(textures) {
    if (TTF_Init() == 0) {
        // Remembers that one TTF_Quit is owed. While this is false face() returns null, so nothing
        // is drawn and sizes are approximated.
        ttfHeld_ = true;
    } else {
        logError(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
    }
}

GlyphCache::~GlyphCache() {
    // The fonts are closed before faces_ lets go of the data they read from, and before TTF_Quit
    // shuts the library down.
    for (auto& [key, f] : faces_) {
        if (f->fill != nullptr) {
            TTF_CloseFont(f->fill);
        }
        if (f->outline != nullptr) {
            TTF_CloseFont(f->outline);
        }
    }
    faces_.clear();
    if (ttfHeld_) {
        TTF_Quit();
    }
}

// Null comes back only for unusable arguments or when SDL_ttf did not start. A font that fails to
// open is still cached, with a null `fill`, so the failure is logged once and callers must check
// `fill` as well. Size 16 with outline 0 and size 16 with outline 2 are two faces, each with its
// own fill font. The key holds the data's address, which cannot be reused while the face shares
// ownership of that data.
GlyphCache::Face* GlyphCache::face(const std::shared_ptr<const FontData>& data, int size, int outline) {
    if (!ttfHeld_ || !data || !data->isValid() || size <= 0) {
        return nullptr;
    }
    FaceKey key{data.get(), size, outline};
    if (auto it = faces_.find(key); it != faces_.end()) {
        return it->second.get();
    }
    StartupTimes::Scope scope("font faces");
    auto f = std::make_unique<Face>();
    f->data = data;
    f->fill = openFace(*data, size, 0);
    if (f->fill == nullptr) {
        logError("text: cannot open font " + data->path() + ": " + TTF_GetError());
    } else {
        f->ascent = TTF_FontAscent(f->fill);
        f->height = TTF_FontHeight(f->fill);
        if (outline > 0) {
            // If this fails, `outline` stays null and layout() draws the fill alone.
            f->outline = openFace(*data, size, outline);
        }
    }
    // The face lives on the heap and stays in faces_ until the destructor, so callers may hold
    // this pointer while other faces are added.
    Face* raw = f.get();
    faces_.emplace(key, std::move(f));
    return raw;
}

void GlyphCache::reservePage() {
    if (pages_.empty()) {
        addPage();
    }
}

void GlyphCache::addPage() {
    // Left unfilled: every glyph is uploaded with its clear border, and
    // nothing samples outside a glyph's border, so clearing the whole page
    // (4 MB, the better part of the menu's first frame on a software
    // renderer) buys nothing.
    pages_.push_back({textures_.create(ATLAS_PAGE_SIZE, ATLAS_PAGE_SIZE, nullptr)});
}

// Packs boxes left to right on shelves, each as tall as its tallest box. Only the last page is
// tried; room left on earlier pages is not used again. With shelfX 1000 and shelfHeight 20, a box
// 30 wide does not fit in 1024, so it starts a new shelf 20 lower at x 0 and leaves shelfX at 30.
// False means the box is larger than a whole page.
bool GlyphCache::pack(int w, int h, GLuint& page, int& x, int& y) {
    if (w > ATLAS_PAGE_SIZE || h > ATLAS_PAGE_SIZE) {
        return false;
    }
    auto fits = [&](Page& p) {
        if (p.shelfX + w > ATLAS_PAGE_SIZE) {
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        if (p.shelfY + h > ATLAS_PAGE_SIZE) {
            return false;
        }
        x = p.shelfX;
        y = p.shelfY;
        p.shelfX += w;
        p.shelfHeight = std::max(p.shelfHeight, h);
        page = p.texture;
        return true;
    };
    if (!pages_.empty() && fits(pages_.back())) {
        return true;
    }
    addPage();
    return fits(pages_.back());
}

// An invalid glyph, with advance 0, means no font or no metrics. A valid one whose page is 0 has
// an advance but nothing to draw: a space, a tab, a glyph without ink, or one that could not be
// rasterised or packed. glyph() caches all of these alike, so a failure is not tried again.
GlyphCache::Glyph GlyphCache::render(Face& main, int size, int outline, char32_t cp, bool outlinePass) {
    StartupTimes::Scope scope("glyphs");
    Glyph g;
    Face* source = sourceFor(main, size, outline, cp);
    if (source->fill == nullptr) {
        return g;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(source->fill, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        return g;
    }
    g.valid = true;
    // Read from the fill font in both passes, so an outline and its fill move the pen by the same
    // amount.
    g.advance = advance;
    TTF_Font* ttf = outlinePass ? source->outline : source->fill;
    if (ttf == nullptr || cp == U' ' || cp == U'\t') {
        return g;
    }
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(ttf, cp, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return g;
    }
    // In this format alpha is the top byte of each 32-bit pixel, so the shift by 24 below works in
    // either byte order.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (s == nullptr) {
        return g;
    }
    // Trim the transparent border so the atlas holds only ink.
    SDL_LockSurface(s);
    auto alphaAt = [s](int x, int y) {
        return uint8_t(static_cast<const Uint32*>(static_cast<const void*>(
                           static_cast<const uint8_t*>(s->pixels) + y * s->pitch))[x] >>
                       24);
    };
    // Starts as an inside-out box that the first inked pixel turns into a real one. If no pixel
    // has ink, x1 stays -1 and nothing is packed.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 >= 0) {
        int w = x1 - x0 + 1;
        int h = y1 - y0 + 1;
        GLuint page = 0;
        int ax = 0, ay = 0;
        // One pixel of clear space around each glyph keeps filtering from
        // bleeding a neighbour in.
        if (pack(w + 2, h + 2, page, ax, ay)) {
            // The ink and its border of clear pixels.
            const int bw = w + 2;
            // Zero-filled, so the border is already clear. A 5 by 7 glyph needs 7 * 9 * 4 = 252
            // bytes, and its first ink pixel lands at byte (1 * 7 + 1) * 4 = 32.
            std::vector<uint8_t> rgba(size_t(bw) * size_t(h + 2) * 4, 0);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    uint8_t a = alphaAt(x0 + x, y0 + y);
                    uint8_t* p = rgba.data() + (size_t(y + 1) * size_t(bw) + size_t(x + 1)) * 4;
                    p[0] = p[1] = p[2] = p[3] = a; // white, premultiplied
                }
            }
            gl_.BindTexture(GL_TEXTURE_2D, page);
            gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
            gl_.TexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, bw, h + 2, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            g.page = page;
            float inv = 1.0f / float(ATLAS_PAGE_SIZE);
            // Steps over the border: a box packed at x 10 with 5 pixels of ink samples from
            // 11/1024, 5/1024 wide.
            g.uv = Rect2(float(ax + 1) * inv, float(ay + 1) * inv, float(w) * inv, float(h) * inv);
            g.size = Vector2(float(w), float(h));
            // SDL_ttf puts the pen at the surface's left unless the glyph
            // reaches left of it; an outline grows the surface by its width
            // on every side; a fallback face sits on the main face's baseline.
            float left = float(std::min(0, minx) - (outlinePass ? outline : 0));
            float top = float(main.ascent - source->ascent - (outlinePass ? outline : 0));
            // Adds back what trimming removed. With minx -2, outline 3 and x0 1, the ink starts at
            // -2 - 3 + 1 = -4 from the pen. With ascents 20 and 17, outline 3 and y0 4, it starts
            // 20 - 17 - 3 + 4 = 4 below the line's top.
            g.offset = Vector2(left + float(x0), top + float(y0));
            ++glyphsRendered_;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return g;
}

// The pair is ordered, with `prev` in the high 32 bits, so AV and VA are kept apart. The main face
// answers even when a fallback supplies a glyph. `f.fill` must not be null, which layout() and
// measure() check first.
int GlyphCache::kerning(Face& f, char32_t prev, char32_t cp) {
    uint64_t key = (uint64_t(prev) << 32) | uint64_t(cp);
    if (auto it = f.kerning.find(key); it != f.kerning.end()) {
        return it->second;
    }
    int k = TTF_GetFontKerningSizeGlyphs32(f.fill, prev, cp);
    f.kerning.emplace(key, k);
    return k;
}

// Fallback faces are opened through face() at the same size and outline, so they are cached in
// faces_ too. A face without a fill font counts as providing nothing.
GlyphCache::Face* GlyphCache::sourceFor(Face& main, int size, int outline, char32_t cp) {
    return lookup_.faceFor(
        cp, &main, [&](const std::shared_ptr<const FontData>& data) { return face(data, size, outline); },
        [](const Face& f, char32_t c) { return f.fill != nullptr && TTF_GlyphIsProvided32(f.fill, c) != 0; });
}

int GlyphCache::advance(Face& f, int size, int outline, char32_t cp) {
    if (auto it = f.glyphs.find(cp); it != f.glyphs.end()) {
        return it->second.advance;
    }
    if (auto it = f.advances.find(cp); it != f.advances.end()) {
        return it->second;
    }
    // As render() reads it: from the providing face's metrics, 0 when none.
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    Face* source = sourceFor(f, size, outline, cp);
    if (source->fill == nullptr ||
        TTF_GlyphMetrics32(source->fill, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        // Stored as 0 like any other advance, so a character without metrics is looked up once.
        advance = 0;
    }
    f.advances.emplace(cp, advance);
    return advance;
}

const GlyphCache::Glyph& GlyphCache::glyph(Face& f, int size, int outline, char32_t cp, bool outlinePass) {
    auto& map = outlinePass ? f.outlineGlyphs : f.glyphs;
    if (auto it = map.find(cp); it != map.end()) {
        return it->second;
    }
    // The reference outlasts later insertions, because an unordered_map does not move its elements
    // when it grows.
    return map.emplace(cp, render(f, size, outline, cp, outlinePass)).first->second;
}

void GlyphCache::layout(const Font& font, std::string_view utf8, Vector2 pos,
                        const std::function<void(const Quad&)>& emit) {
    int outline = std::max(0, font.outlineSize);
    Face* f = face(lookup_.dataFor(font), font.size, outline);
    if (f == nullptr || f->fill == nullptr) {
        return;
    }
    std::u32string text = decodeUtf8(utf8);
    float lineAdvance = float(f->height + font.extraSpacingTop + font.extraSpacingBottom);
    // Pass 0 draws outlines and pass 1 fills; without an outline font the loop starts at 1. The
    // pen starts again from `pos` in each pass, so both follow the same path.
    for (int pass = outline > 0 && f->outline != nullptr ? 0 : 1; pass < 2; ++pass) {
        bool outlinePass = pass == 0;
        float penX = pos.x;
        float top = pos.y + float(font.extraSpacingTop);
        char32_t prev = 0;
        for (char32_t cp : text) {
            if (cp == U'\n') {
                penX = pos.x;
                top += lineAdvance;
                // Zero means no previous character, so no kerning is applied across a line break.
                prev = 0;
                continue;
            }
            if (prev != 0) {
                penX += float(kerning(*f, prev, cp));
            }
            const Glyph& g = glyph(*f, font.size, outline, cp, outlinePass);
            // Page 0 marks a glyph with nothing to draw, as OpenGL never hands out 0 as a texture
            // name. The pen still advances below.
            if (g.page != 0) {
                emit(Quad{g.page, Rect2(Vector2(penX, top) + g.offset, g.size), g.uv, outlinePass});
            }
            // A space gets both spacings: advance 8 with 1 per character and 3 per space moves the
            // pen by 12.
            penX +=
                float(g.advance + font.extraSpacingChar) + (cp == U' ' ? float(font.extraSpacingSpace) : 0);
            prev = cp;
        }
    }
}

int GlyphCache::ascent(const Font& font) {
    Face* f = face(lookup_.dataFor(font), font.size, std::max(0, font.outlineSize));
    // A face whose font failed to open has ascent 0 as well.
    return f != nullptr ? f->ascent : 0;
}

Vector2 GlyphCache::measure(const Font& font, std::string_view utf8) {
    int outline = std::max(0, font.outlineSize);
    Face* f = face(lookup_.dataFor(font), font.size, outline);
    if (f == nullptr || f->fill == nullptr) {
        return approximateTextSize(font, utf8);
    }
    if (const Vector2* known = f->measured.find(font, utf8)) {
        return *known;
    }
    Vector2 size = FontFaceLookup::measure(
        font, utf8, f->height, [&](char32_t cp) { return advance(*f, font.size, outline, cp); },
        [&](char32_t prev, char32_t cp) { return kerning(*f, prev, cp); });
    // keep() is given neither font nor text, so it has to follow the find() above, which was.
    f->measured.keep(size);
    return size;
}

} // namespace engine
