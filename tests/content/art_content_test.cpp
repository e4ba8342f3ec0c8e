// Checks the packaged images, themes, fonts and catalogues against what the
// repository promises: the sprite manifest's paths and sizes, the theme
// format the GUI reads, the font table with its face indices, and a text for
// every translation code in every language.

#include "engine/servers/translation_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Packaged files are looked up under this folder, while the manifest and the code list are read
// from the source tree below; the tests compare the two.
const fs::path kData = TUMBLEPAW_DATA_DIR;
// The fixtures folder is tests/fixtures of the source tree.
const fs::path kSource = fs::path(TUMBLEPAW_FIXTURES_DIR).parent_path().parent_path();
// Each name is also the file name of a catalogue, and the size of the list is the number of
// catalogues the server must load. A new language has to be added here as well.
const std::vector<std::string> kLocales = {"en_US", "ja_JP", "ru_RU", "zh_CN", "vi_VN"};

// Opened in binary so the bytes of images and fonts arrive unchanged. A file that cannot be opened
// gives an empty string and no error, so callers check the size or whether the parsed JSON is an
// object.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each char passes through uint8_t first; otherwise a byte of 0x80 or more could be sign-extended
// and spoil the higher bits. The bytes 00 00 01 00 give 256. The caller makes sure that four bytes
// exist from the given position.
uint32_t bigEndian32(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

struct ManifestRow {
    std::string path;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Rows of the manifest's tables whose first cell is a backticked sprite path.
std::vector<ManifestRow> manifestRows() {
    std::vector<ManifestRow> rows;
    std::istringstream lines(readFile(kSource / "data-src/sprites/MANIFEST.md"));
    // A row starting with a backticked sprites/a.png followed by a cell 64x32 yields that path, 64
    // and 32. Headings and separator rows do not match and are passed over, and further cells are
    // ignored.
    const std::regex row(R"(^\| `(sprites/[^`]+\.png)` \| (\d+)x(\d+) \|)");
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, m, row)) {
            rows.push_back({m[1], uint32_t(std::stoul(m[2])), uint32_t(std::stoul(m[3]))});
        }
    }
    return rows;
}

// Codes listed in the translation code tables (a backticked upper-case first cell).
std::vector<std::string> listedCodes() {
    std::vector<std::string> codes;
    std::istringstream lines(readFile(kSource / "data-src/translations/CODES.md"));
    // TUT_1 fits this pattern; a first cell with lower-case letters or without backticks does not.
    const std::regex row(R"(^\| `([A-Z][A-Z0-9_]*)` \|)");
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, m, row))
            codes.push_back(m[1]);
    }
    return codes;
}

bool isColor(const nlohmann::json& value) {
    static const std::regex color("^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$");
    // The type is tested first because get throws on a value that is no string. A null, which
    // callers pass for a missing key, is therefore simply no colour.
    return value.is_string() && std::regex_match(value.get<std::string>(), color);
}

bool isMargin(const nlohmann::json& value) {
    return value.is_array() && value.size() == 4 &&
           std::all_of(value.begin(), value.end(), [](auto& v) { return v.is_number(); });
}

// Empty when the stylebox is well formed, else what is wrong with it.
std::string styleboxProblem(const nlohmann::json& box, const std::string& kind) {
    // The kind comes as its own argument because it sits under different keys: a theme's box has
    // it in type, a style file in stylebox_type.
    if (kind == "flat") {
        if (!isColor(box.value("bg_color", nlohmann::json())))
            return "flat box without a bg_color";
        // This margin may be left out, but if present it must be four numbers. The margin of a
        // texture box, by contrast, is required.
        if (box.contains("content_margin") && !isMargin(box["content_margin"]))
            return "bad content_margin";
    } else if (kind == "texture") {
        const std::string texture = box.value("texture", "");
        if (texture.empty() || !fs::is_regular_file(kData / texture))
            return "missing texture " + texture;
        if (!isMargin(box.value("margin", nlohmann::json())))
            return "texture box without a four-number margin";
    } else if (kind == "line") {
        if (!isColor(box.value("color", nlohmann::json())))
            return "line without a colour";
        if (!box.value("thickness", nlohmann::json()).is_number())
            return "line without a thickness";
    } else if (kind != "empty") {
        // A box without a type arrives here as an empty kind and is reported too.
        return "unknown stylebox type '" + kind + "'";
    }
    return {};
}

TEST(ArtContent, EveryManifestImageIsPackagedAtItsSize) {
    const auto rows = manifestRows();
    // With no rows the loop below would check nothing and the test would pass.
    ASSERT_FALSE(rows.empty()) << "the manifest lists no image";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const std::string png = readFile(kData / row.path);
        // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
        // 4 of width and 4 of height. That keeps the reads at 16 and 20 within the string.
        ASSERT_GE(png.size(), 24u) << "missing or truncated";
        ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(bigEndian32(png, 16), row.width);
        EXPECT_EQ(bigEndian32(png, 20), row.height);
    }
}

TEST(ArtContent, ScenesFixedImagePathsAreInTheManifest) {
    std::set<std::string> listed;
    for (const auto& row : manifestRows())
        listed.insert(row.path);
    // It is enough to look for these in the manifest, since the test above checks that the listed
    // images exist at their sizes.
    for (const char* path :
         {"sprites/gui/in_game/stage_complete_hell.png", "sprites/gui/in_game/jump_button_hell.png",
          "sprites/gui/in_game/jump_button_pressed_hell.png"}) {
        EXPECT_TRUE(listed.count(path)) << path;
    }
}

TEST(ArtContent, EveryThemeAndStyleParses) {
    const std::vector<std::string> themes = {
        "main_menu", "main_menu_hell", "selector_theme",    "selector_theme_hell",
        "slider",    "slider_hell",    "level_details_btn", "level_details_btn_hell",
        "scroll",    "scroll_hell"};
    const std::vector<std::string> styles = {"menu_title", "menu_title_hell", "hell_line"};
    for (const auto& name : themes) {
        SCOPED_TRACE(name);
        // The last argument turns exceptions off: broken or missing text gives a discarded value,
        // which is no object, and the assertion reports it under the theme's name.
        const auto theme =
            nlohmann::json::parse(readFile(kData / "resources" / (name + ".json")), nullptr, false);
        ASSERT_TRUE(theme.is_object()) << "not JSON";
        EXPECT_EQ(theme.value("type", ""), "theme");
        EXPECT_TRUE(theme.value("default_font_size", nlohmann::json()).is_number());
        // Copies: items() must not iterate a temporary.
        const auto colors = theme.value("colors", nlohmann::json::object());
        const auto styleboxes = theme.value("styleboxes", nlohmann::json::object());
        const auto icons = theme.value("icons", nlohmann::json::object());
        for (auto& [key, value] : colors.items()) {
            EXPECT_NE(key.find('/'), std::string::npos) << key;
            EXPECT_TRUE(isColor(value)) << key;
        }
        for (auto& [key, box] : styleboxes.items()) {
            // Comparing with an empty string, not just testing for one, makes a failure print what
            // is wrong with the box.
            EXPECT_EQ(styleboxProblem(box, box.value("type", "")), "") << key;
        }
        for (auto& [key, icon] : icons.items()) {
            EXPECT_TRUE(fs::is_regular_file(kData / icon.get<std::string>())) << key;
        }
    }
    for (const auto& name : styles) {
        SCOPED_TRACE(name);
        const auto style =
            nlohmann::json::parse(readFile(kData / "resources" / (name + ".json")), nullptr, false);
        ASSERT_TRUE(style.is_object()) << "not JSON";
        EXPECT_EQ(style.value("type", ""), "stylebox");
        EXPECT_EQ(styleboxProblem(style, style.value("stylebox_type", "")), "");
    }
}

TEST(ArtContent, EveryFontOpensWithItsFaceIndex) {
    const auto table = nlohmann::json::parse(readFile(kData / "fonts/fonts.json"), nullptr, false);
    ASSERT_TRUE(table.is_object());
    for (const char* name : {"fonts/RifficBold.ttf", "fonts/KarloCham.otf", "fonts/YRDZSTMedium.ttf",
                             "fonts/GenShinGothicMonospaceBold.ttf"}) {
        SCOPED_TRACE(name);
        // The table is const, and reading a missing key from a const JSON object is undefined, so
        // this assertion has to come before the lookup.
        ASSERT_TRUE(table.contains(name));
        // The fallback of -1 fails in both branches below, so a font without a face_index cannot
        // pass as face 0.
        const int face = table[name].value("face_index", -1);
        const std::string bytes = readFile(kData / name);
        // The number of fonts in a collection is in bytes 8 to 11, hence at least 12 bytes.
        ASSERT_GE(bytes.size(), 12u);
        const uint32_t tag = bigEndian32(bytes, 0);
        if (tag == 0x74746366) { // "ttcf": a collection, the face must be one of its fonts
            EXPECT_GE(face, 0);
            // For a collection of 4 fonts the face may be 0 to 3.
            EXPECT_LT(uint32_t(face), bigEndian32(bytes, 8));
        } else {
            EXPECT_TRUE(tag == 0x00010000 || tag == 0x4f54544f || tag == 0x74727565) << "not a font file";
            // A file with one of these tags holds a single font, so 0 is its one possible index.
            EXPECT_EQ(face, 0);
        }
    }
    EXPECT_TRUE(fs::is_regular_file(kData / "fonts/README.md"));
}

TEST(ArtContent, EveryCatalogueHasATextForEveryCode) {
    const auto codes = listedCodes();
    ASSERT_GT(codes.size(), 9u);
    // These known codes guard the listing itself: if the table's layout changed and rows stopped
    // matching, the loop below would check fewer codes without a sign.
    for (const char* required : {"TUT_1", "TUT_9", "CONSENT_BOILERPLATE", "CREDITS_TEXT", "BTN_MENU"}) {
        EXPECT_NE(std::find(codes.begin(), codes.end(), required), codes.end()) << required;
    }
    engine::TranslationServer translations;
    ASSERT_EQ(translations.loadCatalogues(kData / "translations"), int(kLocales.size()));
    for (const auto& locale : kLocales) {
        translations.setLocale(locale);
        // Only the locale's own catalogue counts: no fallback to English hides a missing text.
        const auto catalogue = nlohmann::json::parse(readFile(kData / "translations" / (locale + ".json")));
        for (const auto& code : codes) {
            SCOPED_TRACE(locale + " " + code);
            // A missing code ends the whole test here, as the lines below read the entry from a
            // const object.
            ASSERT_TRUE(catalogue.contains(code));
            EXPECT_FALSE(catalogue[code].get<std::string>().empty());
            // Ties the server to the file: the text must come from the catalogue of the locale
            // just set, not from another language.
            EXPECT_EQ(translations.tr(code), catalogue[code].get<std::string>());
        }
    }
}

TEST(ArtContent, ConsentTextLinksBothPagesInEveryLanguage) {
    for (const auto& locale : kLocales) {
        SCOPED_TRACE(locale);
        const auto catalogue = nlohmann::json::parse(readFile(kData / "translations" / (locale + ".json")));
        const std::string text = catalogue.value("CONSENT_BOILERPLATE", "");
        // The braces are part of the searched text: a translation must keep both placeholders
        // exactly as they are.
        for (const char* link : {"[url={privacy_url}]", "[url={terms_url}]"}) {
            EXPECT_NE(text.find(link), std::string::npos) << link;
        }
        // Every opened tag is closed, or the rich-text label would swallow the rest of the text.
        size_t opened = 0, closed = 0;
        // Each search resumes one character after the last hit, so a tag is counted once; a text
        // with two links gives 2 here and must give 2 closing tags below.
        for (size_t at = text.find("[url="); at != std::string::npos; at = text.find("[url=", at + 1))
            ++opened;
        for (size_t at = text.find("[/url]"); at != std::string::npos; at = text.find("[/url]", at + 1))
            ++closed;
        EXPECT_EQ(opened, closed);
    }
}

} // namespace
