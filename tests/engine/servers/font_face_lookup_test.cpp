// What the drawing backend and the measurer share: UTF-8 read into code
// points (a bad byte is one U+FFFD, and reading goes on), lines laid out from
// advances, kerning and the extra spacings, and the face picked per glyph.

#include "engine/servers/font_face_lookup.h"
#include "engine/servers/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine::test {
namespace {

TEST(Utf8, CodePointsOfGoodAndBrokenText) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Play", U"Play"},
        {"Ti\xE1\xBA\xBFng", U"Ti\u1EBFng"},   // three bytes
        {"\xD0\x98", U"\u0418"},               // two bytes
        {"\xF0\x9F\x90\xB1!", U"\U0001F431!"}, // four bytes
        {"a\x80z", U"a\uFFFDz"},               // a lone continuation byte
        {"\xFF\xFEx", U"\uFFFD\uFFFDx"},       // bytes that start nothing
        {"ok\xE6\x97", U"ok\uFFFD\uFFFD"},     // cut off at the end
        {"\xE6"
         "A\xE6\x97\xA5",
         U"\uFFFDA\u65E5"},                                // a lead byte without its tail
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // an overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},           // the same in three bytes
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
    }
}

// Every code point written comes back as itself; what UTF-8 cannot hold
// is written as U+FFFD.
TEST(Utf8, CodePointsAreWrittenAsTheyAreRead) {
    for (char32_t cp : {U'A', U'\u00E9', U'\u0418', U'\u65E5', U'\uFFFD', U'\U0001F431', U'\U0010FFFF'}) {
        std::string text;
        appendUtf8(text, cp);
        EXPECT_EQ(decodeUtf8(text), std::u32string(1, cp)) << static_cast<uint32_t>(cp);
    }
    for (char32_t cp : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
        std::string text;
        appendUtf8(text, cp);
        EXPECT_EQ(text, "\xEF\xBF\xBD") << static_cast<uint32_t>(cp);
    }
}

TEST(FontFaceLookup, LinesAreMeasuredFromAdvancesKerningAndSpacings) {
    // Every glyph 10 px wide; "AV" kerns by -3; lines 20 px apart.
    auto advance = [](char32_t) { return 10; };
    auto kerning = [](char32_t prev, char32_t cp) { return prev == U'A' && cp == U'V' ? -3 : 0; };
    struct Case {
        const char* text;
        int spacingChar, spacingSpace, spacingTop, spacingBottom;
        Vector2 expected;
    };
    const Case cases[] = {
        {"", 0, 0, 0, 0, {0, 20}},        {"AV", 0, 0, 0, 0, {17, 20}},
        {"A V", 2, 5, 0, 0, {41, 20}},    // each glyph +2, the space +5 more
        {"AV\nA", 0, 0, 1, 3, {17, 48}},  // the widest line; lines 24 apart
        {"A\nV\n", 0, 0, 0, 0, {10, 60}}, // no kerning across a break; an empty last line
    };
    for (const Case& c : cases) {
        Font font;
        font.extraSpacingChar = c.spacingChar;
        font.extraSpacingSpace = c.spacingSpace;
        font.extraSpacingTop = c.spacingTop;
        font.extraSpacingBottom = c.spacingBottom;
        Vector2 size = FontFaceLookup::measure(font, c.text, 20, advance, kerning);
        EXPECT_EQ(size.x, c.expected.x) << c.text;
        EXPECT_EQ(size.y, c.expected.y) << c.text;
    }
}

TEST(FontFaceLookup, AGlyphComesFromTheFirstFaceThatHasIt) {
    struct Face {
        std::u32string glyphs;
    };
    FontFaceLookup lookup;
    std::vector<Face> fallbackFaces(lookup.fallbacks().size(), Face{U"\u65E5x"});
    if (fallbackFaces.empty()) {
        GTEST_SKIP() << "no fallback fonts installed";
    }
    fallbackFaces.back().glyphs += U"\u0418";
    Face main{U"Px"};
    auto open = [&](const std::shared_ptr<const FontData>& data) -> Face* {
        const auto& list = lookup.fallbacks();
        auto at = std::find(list.begin(), list.end(), data) - list.begin();
        return &fallbackFaces[size_t(at)];
    };
    auto has = [](const Face& f, char32_t cp) { return f.glyphs.find(cp) != std::u32string::npos; };
    EXPECT_EQ(lookup.faceFor(U'x', &main, open, has), &main);
    EXPECT_EQ(lookup.faceFor(U'\u65E5', &main, open, has), &fallbackFaces.front());
    EXPECT_EQ(lookup.faceFor(U'\u0418', &main, open, has), &fallbackFaces.back());
    EXPECT_EQ(lookup.faceFor(U'\uE000', &main, open, has), &main) << "no face has it: the font's own";
}

} // namespace
} // namespace engine::test
