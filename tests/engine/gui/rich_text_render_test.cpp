// A link's underline drawn offscreen in each of the game's fonts: it lies
// just under the glyphs, never across them (CJK faces put their baseline far
// lower below a line's top than Latin ones), and it thickens with the size.

#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/gui/gui.h"
#include "gui_test_support.h"

#include <cstdlib>
#include <filesystem>

namespace engine::testing {
namespace {

// Rows of a picture that hold any lit pixel, and how many per row.
struct Rows {
    int first = -1;
    int last = -1;
};

class LinkUnderline : public GuiFixture {
protected:
    void SetUp() override {
        servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        Theme::clearCache();
        std::string error;
        driver = OffscreenRenderDriver::create(error);
        if (!driver) {
            GTEST_SKIP() << error;
        }
        tree.setRenderDriver(driver.get());
        auto rtl = std::make_unique<RichTextLabel>("Legal");
        label = place(std::move(rtl), {{20, 20}, {1000, 400}});
        label->addColorOverride("default_color", Color(1, 1, 1));
    }
    void TearDown() override { tree.setRenderDriver(nullptr); }

    Image frame(const std::string& name) {
        tree.iterate(1.0 / 60.0);
        std::optional<Image> image = driver->readPixels();
        EXPECT_TRUE(image);
        if (!image) {
            return {};
        }
        const char* dir = std::getenv("TUMBLEPAW_SCREENSHOT_DIR");
        if (dir != nullptr) {
            savePng(*image, (std::filesystem::path(dir) / name).string());
        }
        return *image;
    }

    static bool lit(const Image& image, size_t x, size_t y) {
        return image.rgba[(y * static_cast<size_t>(image.width) + x) * 4 + 1] > 60;
    }
    // The rows holding ink, and those where `with` is lit but `without` not.
    static Rows inkRows(const Image& image) {
        Rows r;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (lit(image, size_t(x), size_t(y))) {
                    r.first = r.first < 0 ? y : r.first;
                    r.last = y;
                    break;
                }
            }
        }
        return r;
    }
    static Rows addedRows(const Image& with, const Image& without) {
        Rows r;
        for (int y = 0; y < with.height; ++y) {
            for (int x = 0; x < with.width; ++x) {
                if (lit(with, size_t(x), size_t(y)) && !lit(without, size_t(x), size_t(y))) {
                    r.first = r.first < 0 ? y : r.first;
                    r.last = y;
                    break;
                }
            }
        }
        return r;
    }

    std::unique_ptr<OffscreenRenderDriver> driver;
    RichTextLabel* label = nullptr;
};

struct FontCase {
    const char* file;
    int face;
    const char* text; // no descenders, so the ink's bottom is the baseline's row
};

TEST_F(LinkUnderline, SitsJustUnderTheGlyphsInEveryGameFontAndThickensWithTheSize) {
    for (const FontCase& c : {
             FontCase{"fonts/RifficBold.ttf", 0, "Terms"},
             FontCase{"fonts/KarloCham.otf", 0, "ПРАВИЛА"},
             FontCase{"fonts/YRDZSTMedium.ttf", 2, "隐私政策"},
             FontCase{"fonts/GenShinGothicMonospaceBold.ttf", 0, "利用規約"},
         }) {
        auto data = FontData::load(c.file, c.face);
        if (!data->isValid()) {
            GTEST_SKIP() << "the packaged fonts are not built";
        }
        float thinnest = 1e9f, thickest = 0;
        for (int size : {30, 48, 100}) {
            SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(size));
            auto font = std::make_shared<Font>();
            font->data = data;
            font->size = size;
            label->addFontOverride("normal_font", font);
            label->setText(c.text);
            Image plain = frame("underline_plain.png");
            label->setBbcode(std::string("[url=https://example.org]") + c.text + "[/url]");
            Image linked = frame("underline_" + std::to_string(size) + "_" +
                                 std::filesystem::path(c.file).stem().string() + ".png");
            Rows glyphs = inkRows(plain);
            Rows line = addedRows(linked, plain);
            ASSERT_GE(glyphs.first, 0);
            ASSERT_GE(line.first, 0) << "no underline drawn";
            // Below the glyphs, with at most a fifth of the size between.
            EXPECT_GT(line.first, glyphs.last);
            EXPECT_LE(line.first - glyphs.last, size / 5);
            float thickness = static_cast<float>(line.last - line.first + 1);
            EXPECT_LE(thickness, static_cast<float>(size) / 8);
            thinnest = std::min(thinnest, thickness);
            thickest = std::max(thickest, thickness);
        }
        EXPECT_GT(thickest, thinnest) << c.file;
    }
}

} // namespace
} // namespace engine::testing
