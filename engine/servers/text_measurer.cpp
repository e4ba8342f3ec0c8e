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
    return (v + 63) >> 6;
}

// Code points of UTF-8 text; a malformed byte reads as U+FFFD (as the
// drawing backend reads it).
std::u32string codePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6) {
                extra = 1;
                cp = c & 0x1F;
            } else if ((c >> 4) == 0xE) {
                extra = 2;
                cp = c & 0x0F;
            } else if ((c >> 3) == 0x1E) {
                extra = 3;
                cp = c & 0x07;
            } else {
                out.push_back(U'\uFFFD');
                ++i;
                continue;
            }
        }
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            ok = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

} // namespace

struct TextMeasurer::Library {
    FT_Library ft = nullptr;
};

struct TextMeasurer::Face {
    std::shared_ptr<const FontData> data; // the bytes FreeType reads from
    FT_Face ft = nullptr;
    int height = 0;
    std::unordered_map<char32_t, int> advances;
    std::unordered_map<uint64_t, int> kerning;
    // Labels measure their text every frame; the answers are kept, by text
    // and spacing, until there are too many.
    std::unordered_map<std::string, Vector2> measured;

    bool provides(char32_t cp) const { return ft != nullptr && FT_Get_Char_Index(ft, cp) != 0; }
};

TextMeasurer::TextMeasurer() : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->ft) != 0) {
        library_->ft = nullptr;
        logError("text: cannot start FreeType; text sizes are estimated");
    }
}

TextMeasurer::~TextMeasurer() {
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

const std::shared_ptr<const FontData>& TextMeasurer::effectiveData(const Font& font) {
    static const std::shared_ptr<const FontData> none;
    if (!fallbacksLoaded_) {
        fallbacksLoaded_ = true;
        for (const char* path : FALLBACK_FONTS) {
            if (std::filesystem::exists(path)) {
                fallbacks_.push_back(servers().fonts.load(path));
            }
        }
    }
    if (font.data && font.data->isValid()) {
        return font.data;
    }
    return fallbacks_.empty() ? none : fallbacks_.front();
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
    Face* raw = f.get();
    faces_.emplace(key, std::move(f));
    return raw;
}

int TextMeasurer::advance(Face& main, int size, char32_t cp) {
    if (auto it = main.advances.find(cp); it != main.advances.end()) {
        return it->second;
    }
    // The face that has the glyph: the font itself, else the first fallback
    // that has it, else the font's own "missing glyph".
    Face* source = &main;
    if (!main.provides(cp)) {
        for (const auto& fb : fallbacks_) {
            Face* f = face(fb, size);
            if (f != nullptr && f->provides(cp)) {
                source = f;
                break;
            }
        }
    }
    int adv = 0;
    if (source->ft != nullptr && FT_Load_Glyph(source->ft, FT_Get_Char_Index(source->ft, cp),
                                               FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
        adv = static_cast<int>(ceil26(source->ft->glyph->metrics.horiAdvance));
    }
    main.advances.emplace(cp, adv);
    return adv;
}

int TextMeasurer::kerning(Face& main, char32_t prev, char32_t cp) {
    if (!FT_HAS_KERNING(main.ft)) {
        return 0;
    }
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
        k = static_cast<int>(delta.x >> 6);
    }
    main.kerning.emplace(key, k);
    return k;
}

int TextMeasurer::lineHeight(const Font& font) {
    Face* f = face(effectiveData(font), font.size);
    return f != nullptr && f->ft != nullptr ? f->height : 0;
}

Vector2 TextMeasurer::measure(const Font& font, std::string_view utf8) {
    Face* f = face(effectiveData(font), font.size);
    if (f == nullptr || f->ft == nullptr) {
        return approximateTextSize(font, utf8);
    }
    std::string key = std::to_string(font.extraSpacingTop) + ',' + std::to_string(font.extraSpacingBottom) +
                      ',' + std::to_string(font.extraSpacingChar) + ',' +
                      std::to_string(font.extraSpacingSpace) + ':';
    key.append(utf8);
    if (auto it = f->measured.find(key); it != f->measured.end()) {
        return it->second;
    }
    if (f->measured.size() >= 1024) {
        f->measured.clear();
    }
    float lineAdvance = float(f->height + font.extraSpacingTop + font.extraSpacingBottom);
    float width = 0, widest = 0;
    int lines = 1;
    char32_t prev = 0;
    for (char32_t cp : codePoints(utf8)) {
        if (cp == U'\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            prev = 0;
            continue;
        }
        if (prev != 0) {
            width += float(kerning(*f, prev, cp));
        }
        width += float(advance(*f, font.size, cp) + font.extraSpacingChar) +
                 (cp == U' ' ? float(font.extraSpacingSpace) : 0);
        prev = cp;
    }
    widest = std::max(widest, width);
    Vector2 size{widest, float(lines) * lineAdvance};
    f->measured.emplace(std::move(key), size);
    return size;
}

} // namespace engine
