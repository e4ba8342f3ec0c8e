#pragma once
// The start of a booted game for the behaviour tests: the headless servers
// on the packaged data, a save folder of each test's own, English texts, and
// a real scene tree holding the save store and a beatmap library. A test
// fills the library with beatmaps made in it, then boots the real director,
// whose boot builds the main menu (and, on a first launch, the consent
// screen). Frames are 1/60 s, one fixed step each.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "engine/backend/headless/headless_audio.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tumblepaw::testing {

class BootedGameFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    // The save folder is named after `name`, the process and the test, so
    // tests run side by side never share one.
    explicit BootedGameFixture(const std::string& name)
        : userDir(std::filesystem::temp_directory_path() /
                  ("tumblepaw_" + name + "_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(userDir);
        engine::resetServers();
        audio = &engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::servers().storage.setUserDir(userDir);
        engine::servers().translation.setLocale("en_US");
        // The tree comes after the servers it talks to.
        tree = std::make_unique<engine::SceneTree>();
        root = tree->root();
        saves = root->addChild(std::make_unique<pux::PUXVCSaves>());
        parser = root->addChild(std::make_unique<BeatmapParser>());
    }
    ~BootedGameFixture() override {
        tree.reset();
        engine::resetServers();
        std::filesystem::remove_all(userDir);
    }

    // The real director, added to the root as the splash adds it; its boot
    // runs at once.
    ResourceLoader* bootDirector() {
        director = root->addChild(std::make_unique<ResourceLoader>());
        return director;
    }

    void frame() { tree->iterate(FRAME); }
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    void run(double seconds) { steps(static_cast<int>(seconds * 60 + 0.5)); }

    std::filesystem::path userDir;
    engine::HeadlessAudioDriver* audio = nullptr;
    std::unique_ptr<engine::SceneTree> tree;
    engine::Node* root = nullptr;
    pux::PUXVCSaves* saves = nullptr;
    BeatmapParser* parser = nullptr;
    ResourceLoader* director = nullptr;
};

} // namespace tumblepaw::testing
