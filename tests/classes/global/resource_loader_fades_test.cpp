// The director's screen fades: the streak flash and the miss grey, their end
// values, and what happens when one starts while the other still runs.

#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;

// Frames of 1/64 s: sums of frame times are exact, so a fade's end lands on
// a known frame.
constexpr double FRAME = 1.0 / 64.0;

class ScreenFades : public ::testing::Test {
protected:
    ScreenFades() {
        userDir = fs::temp_directory_path() / ("tumblepaw_fades_" + std::to_string(::getpid()));
        fs::remove_all(userDir);
        engine::resetServers();
        engine::servers().storage.setUserDir(userDir);
        tree.root()->addChild(std::make_unique<pux::PUXVCSaves>());
        tree.root()->addChild(std::make_unique<BeatmapParser>());
        loader = tree.root()->addChild(std::make_unique<ResourceLoader>("tests_words_for_a_save"));
        adjustment = loader->screenAdjustment;
    }
    ~ScreenFades() override {
        fs::remove_all(userDir);
        engine::resetServers();
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / FRAME + 0.5); ++i) {
            tree.iterate(FRAME);
        }
    }

    engine::LogCapture log;
    fs::path userDir;
    engine::SceneTree tree;
    ResourceLoader* loader = nullptr;
    engine::ScreenAdjustment* adjustment = nullptr;
};

TEST_F(ScreenFades, ThePictureStartsAtTheRestValues) {
    EXPECT_DOUBLE_EQ(adjustment->saturation, 1.05);
    EXPECT_DOUBLE_EQ(adjustment->brightness, 0.95);
}

TEST_F(ScreenFades, BrightenFlashesVividAndBrightThenRestsAfterOneSecond) {
    loader->brightenFade();
    seconds(FRAME);
    EXPECT_NEAR(adjustment->saturation, 1.3 - 0.25 * FRAME, 1e-9);
    EXPECT_NEAR(adjustment->brightness, 1.05 - 0.1 * FRAME, 1e-9);
    seconds(0.5 - FRAME);
    EXPECT_NEAR(adjustment->saturation, 1.175, 1e-9);
    EXPECT_NEAR(adjustment->brightness, 1.0, 1e-9);
    seconds(0.5);
    EXPECT_DOUBLE_EQ(adjustment->saturation, 1.05);
    EXPECT_DOUBLE_EQ(adjustment->brightness, 0.95);
    seconds(1);
    EXPECT_DOUBLE_EQ(adjustment->saturation, 1.05);
    EXPECT_DOUBLE_EQ(adjustment->brightness, 0.95);
}

TEST_F(ScreenFades, MonoGreysAtOnceRecoversInHalfASecondAndLeavesBrightnessAlone) {
    adjustment->brightness = 0.8;
    loader->monoFade();
    seconds(FRAME);
    EXPECT_NEAR(adjustment->saturation, 1.05 * FRAME / 0.5, 1e-9);
    seconds(0.5 - 2 * FRAME);
    EXPECT_LT(adjustment->saturation, 1.05);
    seconds(FRAME);
    EXPECT_DOUBLE_EQ(adjustment->saturation, 1.05);
    EXPECT_DOUBLE_EQ(adjustment->brightness, 0.8);
}

TEST_F(ScreenFades, AMissDuringAFlashGreysAtOnceAndTheFlashsBrightnessRunsOn) {
    loader->brightenFade();
    seconds(0.25);
    loader->monoFade();
    seconds(FRAME);
    EXPECT_LT(adjustment->saturation, 0.2);
    // The flash's brightness carries on along its own line.
    EXPECT_NEAR(adjustment->brightness, 1.05 - 0.1 * (0.25 + FRAME), 1e-9);
    seconds(0.5 - FRAME);
    EXPECT_DOUBLE_EQ(adjustment->saturation, 1.05);
    // No snap back to the flash once the grey is over.
    for (int i = 0; i < 32; ++i) {
        seconds(FRAME);
        EXPECT_DOUBLE_EQ(adjustment->saturation, 1.05);
    }
    EXPECT_DOUBLE_EQ(adjustment->brightness, 0.95);
}

TEST_F(ScreenFades, AFlashDuringTheGreyTakesTheSaturationOver) {
    loader->monoFade();
    seconds(0.25);
    loader->brightenFade();
    double last = 2;
    for (int i = 0; i < 64; ++i) {
        seconds(FRAME);
        EXPECT_LT(adjustment->saturation, last) << i; // falls from the flash, never fights the grey
        last = adjustment->saturation;
    }
    EXPECT_DOUBLE_EQ(adjustment->saturation, 1.05);
    EXPECT_DOUBLE_EQ(adjustment->brightness, 0.95);
}

} // namespace
} // namespace tumblepaw
