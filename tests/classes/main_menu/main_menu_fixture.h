#pragma once
// A booted game for the menu's tests: the save store, a beatmap library of
// short fixture tones (so playlist tracks really end within a second), the
// real director and, through its boot, the real main menu. Presses go
// through the tree as pointer events at the controls' screen positions.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/control_props/level_button.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/main_menu/main_menu.h"
#include "classes/my_music/my_music.h"
#include "classes/support/tone_track.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace tumblepaw::testing {

class MenuFixture : public ::testing::Test {
public:
    MenuFixture() {
        userDir = std::filesystem::temp_directory_path() /
                  ("tumblepaw_menu_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(userDir);
        resetEngine();
    }
    ~MenuFixture() override {
        tree.reset();
        std::filesystem::remove_all(userDir);
        engine::resetServers();
    }

    void resetEngine() {
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::servers().storage.setUserDir(userDir);
        engine::servers().translation.setLocale("en_US");
    }

    // A track of the fixture library: a short tone, each stream its own.
    static BeatmapParser::Beatmap track(const std::string& name) {
        return toneTrack(name, "Artist of " + name);
    }

    // Boots a game whose packs hold `vanilla` and `hell` tracks.
    void boot(int vanilla = 3, int hell = 2) {
        tree = std::make_unique<engine::SceneTree>();
        engine::Node* root = tree->root();
        root->addChild(std::make_unique<pux::PUXVCSaves>());
        parser = root->addChild(std::make_unique<BeatmapParser>());
        for (int i = 0; i < vanilla; ++i) {
            parser->vanilla_beatmaps.push_back(track("Vanilla " + std::to_string(i + 1)));
            parser->vanilla_ids.push_back("vanilla" + std::to_string(i + 1));
        }
        if (longFirstVanilla && vanilla > 0) {
            // The packaged test track: long enough to outlast a few slides.
            parser->vanilla_beatmaps[0].mp3 = engine::AudioStream::fromFile("beats/test/001/trk.mp3");
        }
        for (int i = 0; i < hell; ++i) {
            parser->hell_beatmaps.push_back(track("Hell " + std::to_string(i + 1)));
            parser->hell_ids.push_back("hell" + std::to_string(i + 1));
        }
        if (withMyMusic) {
            auto songs = std::make_unique<MyMusic>(musicCharter);
            songs->setFolder(userDir / "music");
            myMusic = root->addChild(std::move(songs));
        }
        parser->test_beatmaps.push_back(track("Test"));
        parser->tutorial_beatmaps.push_back(track("Tutorial"));
        director = root->addChild(std::make_unique<ResourceLoader>());
        menu = findMainMenu(root);
        ASSERT_NE(menu, nullptr);
        // The boot's consent question is not what these tests are about.
        if (engine::Node* consent = root->getNodeOrNull("ConsentScreen")) {
            consent->queueFree();
        }
        // Nor is the tutorial that a first Play starts, unless a test asks.
        if (tutorialPassed) {
            saves().setKeyValue("passed_tutorial", true);
        }
        frame();
    }

    void frame() { tree->iterate(1.0 / 60); }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            frame();
        }
    }
    // Long enough for any slide and fade to end.
    void settle() { run(MainMenu::SCREEN_SLIDE_TIME + 0.2); }

    template <class T = engine::Control> T* at(std::string_view path) const { return menu->getNode<T>(path); }

    // A press and a release at the middle of a control, as a finger would.
    void tap(const engine::Control* control) {
        ASSERT_NE(control, nullptr);
        const engine::Rect2 r = control->getGlobalRect();
        tapAt(r.position + r.size / 2.0f);
    }
    void tapAt(engine::Vector2 point) {
        tree->pushInputEvent(engine::InputEvent::pointerDown(point));
        frame();
        tree->pushInputEvent(engine::InputEvent::pointerUp(point));
        frame();
    }
    void tapAndSettle(const engine::Control* control) {
        tap(control);
        settle();
    }

    engine::AudioStreamPlayer& music() const { return *menu->bgMusic(); }
    pux::PUXVCSaves& saves() const { return *tree->root()->getNode<pux::PUXVCSaves>("PUXVCSaves"); }

    // The level buttons of the list that are not on their way out.
    std::vector<LevelButton*> levelButtons() const {
        std::vector<LevelButton*> out;
        for (engine::Node* child : menu->levelBox()->getChildren()) {
            auto* button = dynamic_cast<LevelButton*>(child);
            if (button != nullptr && !button->isQueuedForDeletion()) {
                out.push_back(button);
            }
        }
        return out;
    }

    // The save says the tutorial has been played.
    bool tutorialPassed = true;
    // Vanilla track 1 is a long track instead of a short tone.
    bool longFirstVanilla = false;
    // The song library of the player's music, in userDir/music, charting
    // with `musicCharter`.
    bool withMyMusic = false;
    ChartFunction musicCharter;
    MyMusic* myMusic = nullptr;

    std::filesystem::path userDir;
    std::unique_ptr<engine::SceneTree> tree;
    BeatmapParser* parser = nullptr;
    ResourceLoader* director = nullptr;
    MainMenu* menu = nullptr;
    engine::LogCapture log;
};

} // namespace tumblepaw::testing
