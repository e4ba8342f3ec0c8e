// Font files are held once and shared, also when the same bytes are packaged
// under two names; text without a renderer measures by code points, not bytes.

#include "engine/core/log.h"
#include "engine/servers/font.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

void putU32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>(v >> (24 - 8 * i));
    }
}

// The smallest bytes a font collection of three faces reads as: the
// collection header, one table directory all faces share, and the two
// tables whose metrics are read (head: 1000 units per em; hhea), then
// `filler`. Glyphs are drawn by the backend, not read here.
std::string fontCollectionBytes(const std::string& filler) {
    std::string b(200, '\0');
    b.replace(0, 4, "ttcf");
    putU32(b, 4, 0x00010000);
    putU32(b, 8, 3);
    for (int face = 0; face < 3; ++face) {
        putU32(b, 12 + 4 * face, 24);
    }
    putU32(b, 24, 0x00010000); // the shared face: two tables
    b[29] = 2;
    const char* tags[2] = {"head", "hhea"};
    for (int i = 0; i < 2; ++i) {
        b.replace(36 + 16 * i, 4, tags[i]);
        putU32(b, 36 + 16 * i + 8, 100 + 50 * i);
        putU32(b, 36 + 16 * i + 12, 50);
    }
    b[100 + 18] = 0x03; // 1000 units per em
    b[100 + 19] = static_cast<char>(0xE8);
    b[150 + 4] = 0x03; // ascender 800
    b[150 + 5] = 0x20;
    return b + filler;
}

// A folder of its own for this test process's files.
std::filesystem::path scratchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("font_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "fonts");
    return dir;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FontServer, SameFileAndFaceAreSharedAndAMissingFileIsEmptyNotNull) {
    resetServers();
    std::filesystem::path dir = scratchDir();
    servers().storage.setDataDir(dir);
    writeFile(dir / "fonts/Font.ttc", fontCollectionBytes("glyphs"));
    auto a = FontData::load("fonts/Font.ttc", 0);
    auto b = FontData::load("fonts/Font.ttc", 0);
    auto otherFace = FontData::load("fonts/Font.ttc", 1);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, otherFace);
    EXPECT_TRUE(a->isValid());
    auto missing = FontData::load("fonts/missing.ttf");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->isValid());
    EXPECT_EQ(FontData::load("fonts/missing.ttf"), missing);
    EXPECT_EQ(servers().fonts.cachedCount(), 3u);
    std::filesystem::remove_all(dir);
    resetServers();
}

// A file that is there but holds no font (or not the face asked for) is
// said so when it is loaded, naming it, and draws with the fallback face
// rather than failing at the first text drawn.
TEST(FontServer, AFileThatIsNoFontIsReportedWhenLoaded) {
    struct Case {
        const char* name;
        std::string bytes;
        int face;
    };
    const Case cases[] = {
        {"fonts/Text.ttf", "this is not a font at all, only some words", 0},
        {"fonts/Zeros.ttf", std::string(4096, '\0'), 0},
        {"fonts/Cut.ttf", fontCollectionBytes("").substr(0, 20), 0},
        {"fonts/NoSuchFace.ttc", fontCollectionBytes(""), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetServers();
        std::filesystem::path dir = scratchDir();
        servers().storage.setDataDir(dir);
        writeFile(dir / c.name, c.bytes);
        LogCapture log(LogCapture::Collect::LinesAndDiagnostics);
        auto data = FontData::load(c.name, c.face);
        ASSERT_TRUE(data);
        EXPECT_FALSE(data->isValid());
        ASSERT_EQ(log.diagnostics().size(), 1u);
        EXPECT_NE(log.diagnostics()[0].find(std::string(c.name) + " is not a font file"), std::string::npos)
            << log.diagnostics()[0];
        std::filesystem::remove_all(dir);
    }
    resetServers();
}

TEST(FontServer, IdenticalCopiesUnderTwoNamesShareOneFileAndOtherBytesDoNot) {
    resetServers();
    std::filesystem::path dir = scratchDir();
    servers().storage.setDataDir(dir);
    // Big enough to compare over several chunks; the last byte differs in the third.
    std::string bytes(300 * 1024, 'x');
    for (size_t i = 0; i < bytes.size(); i += 977) {
        bytes[i] = static_cast<char>(i % 251);
    }
    bytes = fontCollectionBytes(bytes);
    std::string other = bytes;
    other.back() = '!';
    writeFile(dir / "fonts/Chinese.ttf", bytes);
    writeFile(dir / "fonts/Japanese.ttf", bytes);
    writeFile(dir / "fonts/SameSizeOtherFont.ttf", other);
    writeFile(dir / "fonts/Shorter.ttf", bytes.substr(0, bytes.size() - 1));
    std::filesystem::create_hard_link(dir / "fonts/Chinese.ttf", dir / "fonts/Linked.ttf");

    auto zh = FontData::load("fonts/Chinese.ttf", 2);
    auto ja = FontData::load("fonts/Japanese.ttf", 0);
    auto linked = FontData::load("fonts/Linked.ttf", 1);
    auto otherFont = FontData::load("fonts/SameSizeOtherFont.ttf", 0);
    auto shorter = FontData::load("fonts/Shorter.ttf", 0);
    ASSERT_TRUE(zh->isValid() && ja->isValid() && otherFont->isValid() && shorter->isValid());
    EXPECT_NE(zh, ja); // two faces, each with its own index...
    EXPECT_EQ(zh->faceIndex(), 2);
    EXPECT_EQ(ja->faceIndex(), 0);
    EXPECT_EQ(zh->file(), ja->file()); // ...over one copy of the bytes
    EXPECT_EQ(zh->file(), linked->file());
    EXPECT_EQ(zh->bytes().data(), ja->bytes().data());
    EXPECT_TRUE(zh->file()->isMapped());
    EXPECT_EQ(zh->bytes(), bytes);
    EXPECT_NE(otherFont->file(), zh->file());
    EXPECT_EQ(otherFont->bytes(), other);
    EXPECT_NE(shorter->file(), zh->file());
    EXPECT_EQ(servers().fonts.fileCount(), 3u);
    resetServers();
    std::filesystem::remove_all(dir);
}

TEST(FontServer, TheGamesChineseAndJapaneseFontsHoldTheCollectionOnce) {
    resetServers();
    servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    auto zh = FontData::load("fonts/YRDZSTMedium.ttf", 2);
    auto ja = FontData::load("fonts/GenShinGothicMonospaceBold.ttf", 0);
    if (!zh->isValid() || !ja->isValid()) {
        GTEST_SKIP() << "the packaged fonts are not built";
    }
    EXPECT_EQ(zh->file(), ja->file());
    EXPECT_GT(zh->bytes().size(), 10u << 20);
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
