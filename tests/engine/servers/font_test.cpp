// Font files are read once and shared; text without a renderer measures by
// code points, not bytes.

#include "engine/servers/font.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FontServer, SameFileAndFaceAreSharedAndAMissingFileIsEmptyNotNull) {
    resetServers();
    servers().storage.setDataDir(TUMBLEPAW_FIXTURES_DIR);
    auto a = FontData::load("audio/README.md", 0); // any file: the bytes are not parsed here
    auto b = FontData::load("audio/README.md", 0);
    auto otherFace = FontData::load("audio/README.md", 1);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, otherFace);
    EXPECT_TRUE(a->isValid());
    auto missing = FontData::load("fonts/missing.ttf");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->isValid());
    EXPECT_EQ(FontData::load("fonts/missing.ttf"), missing);
    EXPECT_EQ(servers().fonts.cachedCount(), 3u);
    resetServers();
}

TEST(Font, ApproximateSizeCountsCodePointsLinesAndSpacing) {
    Font font;
    font.size = 20;
    font.extraSpacingTop = 2;
    font.extraSpacingBottom = 3;
    struct Case {
        const char* text;
        int charSpacing;
        int spaceSpacing;
        float width;
        float height;
    };
    for (const Case& c : {
             Case{"abcd", 0, 0, 4 * 11.0f, 25},
             Case{"猫猫", 0, 0, 2 * 11.0f, 25},     // three bytes each, one glyph each
             Case{"ab\nabcd", 0, 0, 4 * 11.0f, 50}, // the widest line
             Case{"a b", 1, 4, 3 * 12.0f + 4, 25},
             Case{"", 0, 0, 0, 25},
         }) {
        font.extraSpacingChar = c.charSpacing;
        font.extraSpacingSpace = c.spaceSpacing;
        Vector2 size = approximateTextSize(font, c.text);
        EXPECT_FLOAT_EQ(size.x, c.width) << c.text;
        EXPECT_FLOAT_EQ(size.y, c.height) << c.text;
    }
}

} // namespace
} // namespace engine
