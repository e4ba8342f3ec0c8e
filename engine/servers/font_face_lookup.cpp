/*
 * Picks the font data a text is set in, measures the text, and remembers measured sizes. The
 * fallback list is loaded once, on first need, and serves both dataFor() and the header's
 * faceFor(). measure() keeps no state and takes advances and kerning from its caller; a Measured
 * cache needs find() before each keep(), because keep() files the size under the key find() built.
 */
#include "engine/servers/font_face_lookup.h"

#include "engine/servers/servers.h"
#include "engine/servers/utf8.h"

#include <algorithm>
#include <filesystem>

namespace engine {

const std::vector<std::shared_ptr<const FontData>>& FontFaceLookup::fallbacks() {
    if (!fallbacksLoaded_) {
        // Set before the loop, so when no fallback is installed the empty list stands and the disk
        // is not checked again.
        fallbacksLoaded_ = true;
        for (const char* path : FALLBACK_FONTS) {
            if (std::filesystem::exists(path)) {
                fallbacks_.push_back(servers().fonts.load(path));
            }
        }
    }
    return fallbacks_;
}

const std::shared_ptr<const FontData>& FontFaceLookup::dataFor(const Font& font) {
    // Static, so that a reference to a null pointer can be returned without dangling.
    static const std::shared_ptr<const FontData> none;
    if (font.data && font.data->isValid()) {
        return font.data;
    }
    const auto& list = fallbacks();
    return list.empty() ? none : list.front();
}

const Vector2* FontFaceLookup::Measured::find(const Font& font, std::string_view utf8) {
    key_ = std::to_string(font.extraSpacingTop) + ',' + std::to_string(font.extraSpacingBottom) + ',' +
           std::to_string(font.extraSpacingChar) + ',' + std::to_string(font.extraSpacingSpace) + ':';
    key_.append(utf8);
    auto it = sizes_.find(key_);
    return it != sizes_.end() ? &it->second : nullptr;
}

void FontFaceLookup::Measured::keep(Vector2 size) {
    if (sizes_.size() >= 1024) {
        sizes_.clear();
    }
    // Moving from key_ leaves it unspecified, so another keep() needs another find() first.
    sizes_.emplace(std::move(key_), size);
}

Vector2 FontFaceLookup::measure(const Font& font, std::string_view utf8, int lineHeight,
                                const std::function<int(char32_t)>& advance,
                                const std::function<int(char32_t, char32_t)>& kerning) {
    float lineAdvance = float(lineHeight + font.extraSpacingTop + font.extraSpacingBottom);
    float width = 0, widest = 0;
    int lines = 1;
    char32_t prev = 0;
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp == U'\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            // No kerning pair spans a line break.
            prev = 0;
            continue;
        }
        if (prev != 0) {
            width += float(kerning(prev, cp));
        }
        width +=
            float(advance(cp) + font.extraSpacingChar) + (cp == U' ' ? float(font.extraSpacingSpace) : 0);
        prev = cp;
    }
    widest = std::max(widest, width);
    // With lineHeight 20 and extra spacings 2 and 1, "A\nB" is 2 * 23 = 46 high; an empty text
    // still counts as one line.
    return Vector2{widest, float(lines) * lineAdvance};
}

} // namespace engine
