// The --input script: how its file is read, and in which fixed step each
// scripted press acts.

#include "program/input_script.h"

#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tumblepaw::InputScript;
using tumblepaw::ScriptedInput;

TEST(InputScriptFile, OnlyARegularFileWithinTheBoundIsRead) {
    const fs::path dir = fs::temp_directory_path() / ("tp_input_script_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    struct Case {
        std::string path;
        bool reads;
        std::string error; // a part of the error when it does not read
    };
    const Case cases[] = {
        {write("fits.txt", std::string(16, 'x')), true, ""},
        {write("large.txt", std::string(17, 'x')), false, "is larger than 16 bytes"},
        {dir.string(), false, "is not a regular file"},
        {"/dev/zero", false, "is not a regular file"},
        {(dir / "missing.txt").string(), false, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const std::optional<std::string> text = tumblepaw::readInputScript(c.path, error, 16);
        EXPECT_EQ(text.has_value(), c.reads);
        if (c.reads) {
            EXPECT_EQ(text->size(), 16u);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find(c.path), std::string::npos) << error;
        }
    }
    fs::remove_all(dir);
}

// Notes the fixed step in which the left lane is just pressed, and the
// moment the press carries.
class PressProbe : public engine::Node {
public:
    PressProbe() : engine::Node("PressProbe") {}
    std::vector<uint64_t> steps;
    std::vector<double> moments;
    void physicsProcess(double) override {
        engine::InputServer& input = engine::servers().input;
        if (input.isActionJustPressed("player_left")) {
            steps.push_back(getTree()->physicsTicks());
            moments.push_back(input.actionEdgeTime("player_left"));
        }
    }
};

// Step n runs from n/60 s to (n + 1)/60 s of game time; a press acts in the
// step whose end is at or after it, and a node placed before the script in
// the tree sees it in that very step.
TEST(InputScriptTiming, APressActsInTheStepThatCoversItsTime) {
    struct Case {
        const char* what;
        double at;
        uint64_t step;
    };
    const Case cases[] = {
        {"on the end of step 29", 0.5, 29},
        {"half way through step 30", 0.5 + 1.0 / 120, 30},
        {"31/60 written with six decimals", 0.516667, 30},
        {"2/60 written with six decimals", 0.033333, 1},
        {"at the very start", 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::servers().input.addAction("player_left");
        engine::SceneTree tree;
        auto* probe = tree.root()->addChild(std::make_unique<PressProbe>());
        std::vector<ScriptedInput> events(2);
        events[0] = {c.at, ScriptedInput::Kind::PRESS, 0, {}};
        events[1] = {c.at + 0.1, ScriptedInput::Kind::RELEASE, 0, {}};
        tree.root()->addChild(std::make_unique<InputScript>(std::move(events)));
        for (int frame = 0; frame < 60; ++frame) {
            tree.iterate(1.0 / 60);
        }
        ASSERT_EQ(probe->steps.size(), 1u);
        EXPECT_EQ(probe->steps[0], c.step);
        EXPECT_NEAR(probe->moments[0], c.at, 1e-6);
    }
}

} // namespace
