/*
 * Measures text with FreeType, keeping what it learns at each level: one Face per font data and
 * size, and inside it the advances, kerning pairs and measured size. measure() gets its face
 * through lookup_ and face(), then hands FontFaceLookup::measure two callbacks that end in
 * advance() and kerning(). Faces stay in faces_ until the measurer goes. A font that failed to
 * open stays there too, with a null ft, so callers test both the pointer and ft.
 */
#include "engine/servers/text_measurer.h"

#include "engine/core/log.h"
#include "engine/servers/servers.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

// 26.6 fixed point to whole pixels, rounded up (FreeType's FT_CEIL).
long ceil26(FT_Pos v) {
    // Adding 63 carries any fraction into the next pixel: 64 (one pixel) gives 127 >> 6 = 1, 65
    // gives 128 >> 6 = 2.
    return (v + 63) >> 6;
}

} // namespace

struct TextMeasurer::Library {
    FT_Library ft = nullptr;
};

struct TextMeasurer::Face {
    // FreeType does not copy a memory font, so this must outlive ft. It also keeps the address
    // used in FaceKey from being taken by another font.
    std::shared_ptr<const FontData> data; // the bytes FreeType reads from
    FT_Face ft = nullptr;
    int height = 0;
    std::unordered_map<char32_t, int> advances;
    std::unordered_map<uint64_t, int> kerning;
    FontFaceLookup::Measured measured;

    // FreeType gives glyph index 0 for a character the font lacks.
    bool provides(char32_t cp) const { return ft != nullptr && FT_Get_Char_Index(ft, cp) != 0; }
};

TextMeasurer::TextMeasurer() : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->ft) != 0) {
        library_->ft = nullptr;
        logError("text: cannot start FreeType; text sizes are estimated");
    }
}

TextMeasurer::~TextMeasurer() {
    // Faces are closed before the library, since FT_Done_FreeType destroys the faces still open in
    // it, and before clear() lets go of their font bytes.
    for (auto& [key, f] : faces_) {
        if (f->ft != nullptr) {
            FT_Done_Face(f->ft);
        }
    }
    faces_.clear();
    if (library_->ft != nullptr) {
        FT_Done_FreeType(library_->ft);
    }
}

TextMeasurer::Face* TextMeasurer::face(const std::shared_ptr<const FontData>& data, int size) {
    if (library_->ft == nullptr || !data || !data->isValid() || size <= 0) {
        return nullptr;
    }
    FaceKey key{data.get(), size};
    if (auto it = faces_.find(key); it != faces_.end()) {
        return it->second.get();
    }
    auto f = std::make_unique<Face>();
    f->data = data;
    std::string_view bytes = data->bytes();
    FT_Face ft = nullptr;
    // With both resolutions 0 FreeType assumes 72 dpi, where a point is a pixel: size 16 is passed
    // as 1024 and gives 16 pixels per em.
    if (FT_New_Memory_Face(library_->ft, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), data->faceIndex(), &ft) != 0) {
        logError("text: cannot open font " + data->path());
    } else if (!FT_IS_SCALABLE(ft) || FT_Set_Char_Size(ft, 0, FT_F26Dot6(size) * 64, 0, 0) != 0) {
        logError("text: cannot size font " + data->path() + " at " + std::to_string(size));
        FT_Done_Face(ft);
    } else {
        f->ft = ft;
        // The line height the backend gives a face: ascender to descender,
        // scaled, rounded up to whole pixels.
        FT_Fixed scale = ft->size->metrics.y_scale;
        f->height = static_cast<int>(ceil26(FT_MulFix(ft->ascender - ft->descender, scale)));
    }
    // Stored after a failure as well, so a bad font is logged once per size and not opened again
    // for each text.
    Face* raw = f.get();
    faces_.emplace(key, std::move(f));
    return raw;
}

int TextMeasurer::advance(Face& main, int size, char32_t cp) {
    if (auto it = main.advances.find(cp); it != main.advances.end()) {
        return it->second;
    }
    // The callback may add faces to faces_ while main is in use; main stays valid because the map
    // holds its faces by pointer.
    Face* source = lookup_.faceFor(
        cp, &main, [&](const std::shared_ptr<const FontData>& data) { return face(data, size); },
        [](const Face& f, char32_t c) { return f.provides(c); });
    int adv = 0;
    if (source->ft != nullptr && FT_Load_Glyph(source->ft, FT_Get_Char_Index(source->ft, cp),
                                               FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
        adv = static_cast<int>(ceil26(source->ft->glyph->metrics.horiAdvance));
    }
    // Kept under main even when a fallback face gave the glyph, and a glyph that would not load is
    // kept as 0.
    main.advances.emplace(cp, adv);
    return adv;
}

int TextMeasurer::kerning(Face& main, char32_t prev, char32_t cp) {
    if (!FT_HAS_KERNING(main.ft)) {
        return 0;
    }
    // The two characters fill one half each, so the order counts: "A" then "V" gives 0x4100000056.
    uint64_t key = (uint64_t(prev) << 32) | uint64_t(cp);
    if (auto it = main.kerning.find(key); it != main.kerning.end()) {
        return it->second;
    }
    // The pair as the font itself lists it, also for glyphs that come from
    // a fallback face (the backend asks the main face likewise).
    FT_Vector delta{0, 0};
    int k = 0;
    if (FT_Get_Kerning(main.ft, FT_Get_Char_Index(main.ft, prev), FT_Get_Char_Index(main.ft, cp),
                       FT_KERNING_DEFAULT, &delta) == 0) {
        // The default mode gives distances already fitted to whole pixels, so the shift drops no
        // fraction: -64 becomes -1.
        k = static_cast<int>(delta.x >> 6);
    }
    main.kerning.emplace(key, k);
    return k;
}

int TextMeasurer::lineHeight(const Font& font) {
    Face* f = face(lookup_.dataFor(font), font.size);
    return f != nullptr && f->ft != nullptr ? f->height : 0;
}

Vector2 TextMeasurer::measure(const Font& font, std::string_view utf8) {
    Face* f = face(lookup_.dataFor(font), font.size);
    if (f == nullptr || f->ft == nullptr) {
        return approximateTextSize(font, utf8);
    }
    if (const Vector2* known = f->measured.find(font, utf8)) {
        return *known;
    }
    Vector2 size = FontFaceLookup::measure(
        font, utf8, f->height, [&](char32_t cp) { return advance(*f, font.size, cp); },
        [&](char32_t prev, char32_t cp) { return kerning(*f, prev, cp); });
    f->measured.keep(size);
    return size;
}

} // namespace engine
