#include "engine/gui/line_breaking.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Sorted, so they can be searched. These follow the Japanese line-breaking
// rules (the strict set, which Chinese text follows too): closing brackets
// and quotes, hyphens and wave dashes, ! ? and their pairs, middle dots,
// colons, stops and commas, iteration marks, the prolonged sound mark, small
// kana (full and half width) and the ellipses, which stay with the text
// before them. ASCII closing punctuation is here for mixed text ("猫!").
constexpr std::array NO_LINE_START = std::to_array<char32_t>({
    U'!',      U'%',      U')',      U',',      U'.',      U':',      U';',      U'?',      U']',
    U'}',      U'\u00BB', U'\u2010', U'\u2013', U'\u2019', U'\u201D', U'\u2025', U'\u2026', U'\u203C',
    U'\u2047', U'\u2048', U'\u2049', U'\u3001', U'\u3002', U'\u3005', U'\u3009', U'\u300B', U'\u300D',
    U'\u300F', U'\u3011', U'\u3015', U'\u3017', U'\u3019', U'\u301C', U'\u301F', U'\u303B', U'\u3041',
    U'\u3043', U'\u3045', U'\u3047', U'\u3049', U'\u3063', U'\u3083', U'\u3085', U'\u3087', U'\u308E',
    U'\u3095', U'\u3096', U'\u309D', U'\u309E', U'\u30A0', U'\u30A1', U'\u30A3', U'\u30A5', U'\u30A7',
    U'\u30A9', U'\u30C3', U'\u30E3', U'\u30E5', U'\u30E7', U'\u30EE', U'\u30F5', U'\u30F6', U'\u30FB',
    U'\u30FC', U'\u30FD', U'\u30FE', U'\uFF01', U'\uFF05', U'\uFF09', U'\uFF0C', U'\uFF0E', U'\uFF1A',
    U'\uFF1B', U'\uFF1F', U'\uFF3D', U'\uFF5D', U'\uFF60', U'\uFF61', U'\uFF63', U'\uFF64', U'\uFF65',
    U'\uFF67', U'\uFF68', U'\uFF69', U'\uFF6A', U'\uFF6B', U'\uFF6C', U'\uFF6D', U'\uFF6E', U'\uFF6F',
    U'\uFF70',
});

constexpr std::array NO_LINE_END = std::to_array<char32_t>({
    U'(',      U'[',      U'{',      U'\u00AB', U'\u2018', U'\u201C', U'\u3008',
    U'\u300A', U'\u300C', U'\u300E', U'\u3010', U'\u3014', U'\u3016', U'\u3018',
    U'\u301D', U'\uFF08', U'\uFF3B', U'\uFF5B', U'\uFF5F', U'\uFF62',
});

static_assert(std::is_sorted(NO_LINE_START.begin(), NO_LINE_START.end()));
static_assert(std::is_sorted(NO_LINE_END.begin(), NO_LINE_END.end()));

// Katakana phonetic extensions (small ku, shi, su, ...), all small.
bool smallKatakanaExtension(char32_t cp) {
    return cp >= 0x31F0 && cp <= 0x31FF;
}

} // namespace

char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    return cp;
}

char32_t firstCodePoint(std::string_view text) {
    std::size_t i = 0;
    return text.empty() ? 0 : nextCodePoint(text, i);
}

char32_t lastCodePoint(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // Back over continuation bytes to the start of the last sequence.
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return nextCodePoint(text, start);
}

bool breaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

bool cannotStartLine(char32_t cp) {
    return std::binary_search(NO_LINE_START.begin(), NO_LINE_START.end(), cp) || smallKatakanaExtension(cp);
}

bool cannotEndLine(char32_t cp) {
    return std::binary_search(NO_LINE_END.begin(), NO_LINE_END.end(), cp);
}

bool mayBreakBetween(std::string_view before, std::string_view after) {
    char32_t last = lastCodePoint(before);
    char32_t first = firstCodePoint(after);
    if (last == 0 || first == 0) {
        return true;
    }
    if (!breaksAnywhere(last) && !breaksAnywhere(first)) {
        return false; // inside a word of a spaced script
    }
    return !cannotStartLine(first) && !cannotEndLine(last);
}

} // namespace engine
