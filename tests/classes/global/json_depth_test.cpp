// Every JSON text the game reads comes from a file someone could have
// damaged or made on purpose. A document nested a few hundred thousand
// levels deep must not overflow the stack of the reader, nor of whatever
// copies, prints or compares what it read: each reader refuses it in one
// line naming the file, without quoting it whole, and falls back as for any
// unreadable file.

#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/global/resource_loader_test_scenes.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/gui/style_box.h"
#include "engine/gui/theme.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using tumblepaw::BeatmapParser;
using tumblepaw::ResourceLoader;

namespace {

const char* const PASS = "tests_words_for_a_save";

// A beatmap resource in every other way, whose one note is an array nested
// 200,000 deep: 400 kB.
std::string tooDeepDocument() {
    constexpr size_t depth = 200'000;
    return R"({"bpm":120,"artist":"","track_name":"","map":[[)" + std::string(depth, '[') +
           std::string(depth, ']') + "],[]]}";
}

class TooDeepJson : public ::testing::Test {
public:
    TooDeepJson() {
        root = fs::temp_directory_path() / ("tumblepaw_json_depth_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "user");
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(root / "data");
        engine::servers().storage.setUserDir(root / "user");
        engine::Theme::clearCache();
    }
    ~TooDeepJson() override {
        engine::Theme::clearCache();
        engine::resetServers();
        fs::remove_all(root);
    }

    void writeData(const std::string& rel, const std::string& text) const {
        fs::create_directories((root / "data" / rel).parent_path());
        std::ofstream(root / "data" / rel, std::ios::binary) << text;
    }

    fs::path root;
};

TEST_F(TooDeepJson, EveryReaderRefusesItInOneLineAndFallsBack) {
    struct Case {
        const char* reader;
        // The file, as the reader's line names it.
        const char* file;
        // Puts the document where the reader looks, reads it, and tells
        // whether the reader fell back as it does for an unreadable file.
        std::function<bool(TooDeepJson&, const std::string&)> readAndFallBack;
    };
    const Case cases[] = {
        {"beatmap resource", "beats/a/trk_ez.json",
         [](TooDeepJson& t, const std::string& doc) {
             t.writeData("beats/a/trk_ez.json", doc);
             t.writeData("beats/a/trk_md.json",
                         R"({"bpm":90,"map":[[[0,16]],[]],"artist":"A","track_name":"Medium"})");
             BeatmapParser parser;
             auto loaded = parser.loadBeatmaps(std::vector<std::string_view>{"beats/a/trk.mp3"});
             // The track keeps its place; the medium resource lends its tempo.
             return loaded.size() == 1 && loaded[0].easy_map.empty() && loaded[0].BPM == 90 &&
                    loaded[0].medium_map.size() == 1;
         }},
        {"fonts table", "fonts/fonts.json",
         [](TooDeepJson& t, const std::string& doc) {
             t.writeData("fonts/fonts.json", doc);
             PUXFontManager manager;
             return manager.fontResources.size() == 16;
         }},
        {"theme", "resources/deep_theme.json",
         [](TooDeepJson& t, const std::string& doc) {
             t.writeData("resources/deep_theme.json", doc);
             auto theme = engine::Theme::load("resources/deep_theme.json");
             return theme != nullptr && theme->colors.empty() && theme->styleboxes.empty();
         }},
        {"style box", "resources/deep_box.json",
         [](TooDeepJson& t, const std::string& doc) {
             t.writeData("resources/deep_box.json", doc);
             return engine::StyleBox::load("resources/deep_box.json") != nullptr;
         }},
        {"translations", "translations/en_US.json",
         [](TooDeepJson& t, const std::string& doc) {
             t.writeData("translations/en_US.json", doc);
             t.writeData("translations/ja_JP.json", R"({"BTN_PLAY":"プレイ"})");
             engine::TranslationServer& tr = engine::servers().translation;
             // The other languages still load; English texts show their codes.
             const int loaded = tr.loadCatalogues(t.root / "data" / "translations");
             tr.setLocale("en_US");
             return loaded == 1 && tr.tr("BTN_PLAY") == "BTN_PLAY";
         }},
        {"save file", "tumblepaw_data.save",
         [](TooDeepJson& t, const std::string& doc) {
             const fs::path save = t.root / "user" / "tumblepaw_data.save";
             if (!engine::EncryptedFile::write(save, doc, engine::sha256(PASS))) {
                 return false;
             }
             BootScenes scenes;
             engine::SceneTree tree;
             auto* store = tree.root()->addChild(std::make_unique<pux::PUXVCSaves>());
             tree.root()->addChild(std::make_unique<ResourceLoader>(PASS));
             // Defaults, the damaged file kept aside, a new save readable.
             const std::string fresh = engine::EncryptedFile::read(save, engine::sha256(PASS));
             return store->getKeyValue("user_age") == 16 &&
                    fs::exists(t.root / "user" / "tumblepaw_data.save.bak") &&
                    pux::PUXVCSaves::isUsableCopy(fresh);
         }},
    };
    const std::string doc = tooDeepDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        engine::LogCapture log(engine::LogCapture::Collect::LinesAndDiagnostics);
        EXPECT_TRUE(c.readAndFallBack(*this, doc));
        std::vector<std::string> told;
        for (const auto* lines : {&log.lines(), &log.diagnostics()}) {
            for (const std::string& line : *lines) {
                if (line.find("nested more than 64 levels deep") != std::string::npos) {
                    told.push_back(line);
                }
            }
        }
        EXPECT_EQ(told.size(), 1u);
        if (told.size() != 1) {
            continue;
        }
        EXPECT_NE(told[0].find(c.file), std::string::npos) << told[0];
        EXPECT_EQ(told[0].find("[[["), std::string::npos) << told[0];
    }
}

} // namespace
