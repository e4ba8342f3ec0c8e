// Text measured from the font files without a renderer must take exactly the
// room the drawing backend gives it, or a headless run lays controls out
// elsewhere than a drawn one: kerning pairs, glyphs that come from the
// fallback faces, glyphs no face has, line breaks, extra spacings, a font
// whose file is missing.

#include "offscreen_support.h"

#include "engine/backend/headless/null_render_driver.h"
#include "engine/servers/font.h"
#include "engine/servers/servers.h"
#include "engine/servers/text_measurer.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

struct FaceCase {
    const char* path;
    int face;
};

const FaceCase FACES[] = {
    {"fonts/RifficBold.ttf", 0},
    {"fonts/KarloCham.otf", 0},
    {"fonts/YRDZSTMedium.ttf", 2},
    {"fonts/GenShinGothicMonospaceBold.ttf", 0},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
    {"no/such/font.ttf", 0}, // the fallback face stands in
};

const char* const TEXTS[] = {
    "AVATAR To Wa Ty LT", // kerning pairs
    "Play",
    "Tiếng Việt: Cài đặt, Chơi, Quay lại", // marks a Latin font may lack
    "Настройки Играть",                    // Cyrillic
    "日本語 中文 设置 設定",               // CJK, from the fallback in a Latin font
    "VANILLA\nMETAL HELL\n",               // lines, an empty last one
    "\xEE\x80\x80\xEE\x80\x81 x",          // private-use code points: no face has them
    "\xFF\xC3 bad bytes",                  // malformed UTF-8
    "",
};

TEST(TextMeasurer, MeasuresEveryTextAsTheOffscreenRendererLaysItOut) {
    GlRenderDriver* gl = offscreenDriver();
    ASSERT_NE(gl, nullptr);
    servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    TextMeasurer measurer;
    int fonts = 0;
    for (const FaceCase& c : FACES) {
        Font font;
        font.data = FontData::load(c.path, c.face);
        ++fonts;
        for (int size : {13, 30, 36, 42, 54, 60, 94, 100}) {
            font.size = size;
            for (int spacing : {0, 3}) {
                font.extraSpacingTop = spacing;
                font.extraSpacingBottom = 2 * spacing;
                font.extraSpacingChar = -spacing;
                font.extraSpacingSpace = 4 * spacing;
                for (const char* text : TEXTS) {
                    Vector2 drawn = gl->measureText(font, text);
                    Vector2 measured = measurer.measure(font, text);
                    EXPECT_EQ(measured.x, drawn.x) << c.path << " " << size << " " << spacing << " " << text;
                    EXPECT_EQ(measured.y, drawn.y) << c.path << " " << size << " " << spacing << " " << text;
                }
            }
        }
    }
    EXPECT_GE(fonts, 1);
}

TEST(TextMeasurer, TheHeadlessRendererMeasuresWithTheFontNotAnEstimate) {
    servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    Font font;
    font.data = FontData::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!font.data->isValid()) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    font.size = 48;
    NullRenderDriver null;
    TextMeasurer measurer;
    // A narrow and a wide text of one length: an estimate per code point
    // gives both one width.
    Vector2 narrow = null.measureText(font, "iiiiii");
    Vector2 wide = null.measureText(font, "WWWWWW");
    EXPECT_EQ(narrow, measurer.measure(font, "iiiiii"));
    EXPECT_EQ(wide, measurer.measure(font, "WWWWWW"));
    EXPECT_LT(narrow.x * 2, wide.x);
    // A size of 0 has no face; it still gets a size, never a crash.
    font.size = 0;
    EXPECT_EQ(null.measureText(font, "abc"), approximateTextSize(font, "abc"));
}

} // namespace
} // namespace engine::test
