#pragma once
// A stand-in level for the platform and cat tests: a Node2D that answers
// the LevelLink questions and records the grades it is given, inside a real
// scene tree stepped in frames of exactly 1/64 s (a binary fraction, so
// sums of frame times are exact and thresholds land on known frames). Its
// clock counts the frames it runs unpaused, as the level counts its steps.

#include "classes/cat/cat.h"
#include "classes/cat/cat_scene.h"
#include "classes/platform/level_link.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"

#include <string>
#include <utility>
#include <vector>

namespace tumblepaw::testing {

class LevelStub : public engine::Node2D, public LevelLink {
public:
    LevelStub() : engine::Node2D("LevelController") {}

    bool paused = false;
    double tickLength = 0.125;
    double score = 0;
    std::vector<std::string> grades;

    // Frames run while not paused: the stub's clock, 64 steps a second.
    int64_t framesRun = 0;
    void process(double) override {
        if (!paused) {
            ++framesRun;
        }
    }
    LevelMoment linkNow() const override { return {framesRun, 0.0}; }
    double linkStepsPerSecond() const override { return 64; }

    bool linkPaused() const override { return paused; }
    double linkTickLength() const override { return tickLength; }
    void linkGrade(double amount, const std::string& grade) override {
        score += amount;
        grades.push_back(grade);
    }
};

class LevelFixture {
public:
    static constexpr double FRAME = 1.0 / 64.0;

    LevelFixture() { level = tree.root()->addChild(std::make_unique<LevelStub>()); }

    // Adds a node as the level's child, the way the level spawns platforms.
    template <class T> T* add(std::unique_ptr<T> node) { return level->addChild(std::move(node)); }

    Cat* addCat() { return add(buildCatScene()); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            tree.iterate(FRAME);
        }
    }

    engine::SceneTree tree;
    LevelStub* level = nullptr;
};

} // namespace tumblepaw::testing
