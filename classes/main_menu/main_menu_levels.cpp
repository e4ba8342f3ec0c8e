// The main menu's level list and level details.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/control_props/level_button.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/accuracy_text.h"
#include "classes/main_menu/main_menu.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/v_box_container.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"

#include <cmath>

namespace tumblepaw {

namespace {

constexpr const char* DIFFICULTY_SUFFIXES[] = {"_ez", "_md", "_hd"};

// Star opacities by whole rating 0..3.
constexpr float STAR_OPACITY[4][3] = {
    {MainMenu::DIM_STAR_OPACITY, MainMenu::DIM_STAR_OPACITY, MainMenu::DIM_STAR_OPACITY},
    {1, MainMenu::DIM_STAR_OPACITY, MainMenu::DIM_STAR_OPACITY},
    {1, 1, MainMenu::DIM_STAR_OPACITY},
    {1, 1, 1},
};

// A stored number; anything else reads as nothing.
std::optional<double> numberOf(const nlohmann::json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    return std::nullopt;
}

} // namespace

void MainMenu::prepareLevelList(const std::string& world) {
    engine::VBoxContainer* box = levelBox();
    if (box != nullptr) {
        for (engine::Node* child : box->getChildren()) {
            if (auto* button = dynamic_cast<engine::BaseButton*>(child)) {
                // Hidden as well, so the box lays out only the new list this frame.
                button->hide();
                button->queueFree();
            }
        }
    }
    selectedContent = world;

    const bool vanilla = world == "vanilla";
    const bool hell = world == "hell";
    if (!vanilla && !hell) {
        return;
    }
    if (auto* back = getNodeOrNull<engine::Node2D>("LevelList/BtnBack")) {
        back->visible = vanilla;
    }
    if (auto* back = getNodeOrNull<engine::Node2D>("LevelList/BtnBackHell")) {
        back->visible = hell;
    }
    if (auto* title = getNodeOrNull<engine::Label>("LevelList/TitlePanel/Label")) {
        title->setText(vanilla ? "VANILLA" : "METAL\nHELL");
    }

    const BeatmapParser* parser = findBeatmapParser(this);
    const ResourceLoader* loader =
        getTree() ? getTree()->root()->getNodeOrNull<ResourceLoader>(ResourceLoader::NODE_NAME) : nullptr;
    if (parser == nullptr || loader == nullptr || box == nullptr) {
        return;
    }
    const std::vector<BeatmapParser::Beatmap>& beatmaps =
        vanilla ? parser->vanilla_beatmaps : parser->hell_beatmaps;
    const PackedScene& scene = vanilla ? loader->CLS_VANILLA_LEVELBUTTON : loader->CLS_HELL_LEVELBUTTON;
    if (!scene) {
        return;
    }
    auto* fonts = getTree()->root()->getNodeOrNull<PUXFontManager>(PUXFontManager::NODE_NAME);
    for (size_t i = 0; i < beatmaps.size(); ++i) {
        std::unique_ptr<LevelButton> made = scene.instantiateAs<LevelButton>();
        made->levelnum = static_cast<int>(i) + 1;
        made->content = world;
        made->artist = beatmaps[i].artist;
        made->track_name = beatmaps[i].track_name;
        LevelButton* button = box->addChild(std::move(made));
        // Made after the fonts were pushed: its texts take the language's font now.
        if (fonts != nullptr) {
            for (engine::Node* text : {button->findNode("Label"), button->findNode("Number")}) {
                if (text != nullptr) {
                    fonts->pushFont(text);
                }
            }
        }
    }
    box->sortChildren();
    if (engine::ScrollContainer* scroll = levelScroll()) {
        scroll->setScroll(0);
    }
}

void MainMenu::_LevelList_LvlSelected(const std::string& contentPack, int number) {
    selectedLevelnum = number;
    prepareLevelDetails(contentPack, number);
    setScreen("level_details");
}

void MainMenu::prepareLevelDetails(const std::string& world, int levelnum) {
    const BeatmapParser* parser = findBeatmapParser(this);
    if (parser == nullptr || (world != "vanilla" && world != "hell")) {
        return;
    }
    const bool vanilla = world == "vanilla";
    const std::vector<BeatmapParser::Beatmap>& beatmaps =
        vanilla ? parser->vanilla_beatmaps : parser->hell_beatmaps;
    const std::vector<std::string>& ids = vanilla ? parser->vanilla_ids : parser->hell_ids;
    const int index = levelnum - 1;
    if (index < 0 || index >= static_cast<int>(beatmaps.size()) || index >= static_cast<int>(ids.size())) {
        return;
    }
    const BeatmapParser::Beatmap& beatmap = beatmaps[index];
    const std::string& trackId = ids[index];

    // The pause flag is the player's: a paused player starts this track
    // when the level un-pauses it.
    if (engine::AudioStreamPlayer* music = bgMusic()) {
        music->setStream(beatmap.mp3);
        music->play(0);
    }

    engine::logLine(
        engine::formatLine("%s: preparing stats for %s level %s", {name(), world, std::to_string(levelnum)}));

    if (auto* title = getNodeOrNull<engine::Label>("LevelDetails/TitlePanel/Label")) {
        title->setText(beatmap.track_name);
    }

    const auto* store = getTree() ? getTree()->root()->getNodeOrNull<pux::PUXVCSaves>("PUXVCSaves") : nullptr;
    for (int diff = 0; diff < 3; ++diff) {
        engine::Button* button = difficultyButton(diff);
        if (button == nullptr || store == nullptr) {
            continue;
        }
        const std::string suffix = DIFFICULTY_SUFFIXES[diff];
        if (auto* accuracy = button->getNodeOrNull<engine::Label>("Accuracy")) {
            accuracy->setText(
                accuracyText(numberOf(store->getKeyValue(trackId + "_accuracy" + suffix)).value_or(0)));
        }
        const std::optional<double> rating = numberOf(store->getKeyValue(trackId + "_rating" + suffix));
        if (!rating || !std::isfinite(*rating)) {
            continue;
        }
        const double whole = std::trunc(*rating);
        // Any other rating leaves the stars as they were.
        if (whole < 0 || whole > 3) {
            continue;
        }
        const int stars = static_cast<int>(whole);
        for (int s = 0; s < 3; ++s) {
            if (auto* star = button->getNodeOrNull<engine::Node2D>("Star" + std::to_string(s + 1))) {
                star->modulate.a = STAR_OPACITY[stars][s];
            }
        }
    }
}

void MainMenu::LevelDetailsSelectDifficulty(int diff) {
    selectedDiff = diff;
    if (diff < 0 || diff > 2) {
        return;
    }
    for (int d = 0; d < 3; ++d) {
        if (engine::Button* button = difficultyButton(d)) {
            if (auto* mark = button->getNodeOrNull<engine::Node2D>("Selector")) {
                mark->visible = d == diff;
            }
        }
    }
    engine::Tween* tween = difficultyTween();
    if (tween == nullptr) {
        return;
    }
    // Stopped interpolations must not come back when the tween starts again.
    tween->stopAll();
    tween->removeAll();
    for (int d = 0; d < 3; ++d) {
        if (engine::Button* button = difficultyButton(d)) {
            const double to = d == diff ? DIFFICULTY_WIDTH_CHOSEN : DIFFICULTY_WIDTH_OTHER;
            tween->interpolateProperty(button, "rect_size:x", static_cast<double>(button->getSize().x), to,
                                       DIFFICULTY_TIME, engine::Tween::Trans::BACK,
                                       engine::Tween::Ease::IN_OUT);
        }
    }
    tween->start();
}

void MainMenu::_LevelDetails_BtnBack() {
    setScreen("level_list");
}

void MainMenu::_LevelDetails_BtnEasy() {
    LevelDetailsSelectDifficulty(0);
}

void MainMenu::_LevelDetails_BtnMedium() {
    LevelDetailsSelectDifficulty(1);
}

void MainMenu::_LevelDetails_BtnHard() {
    LevelDetailsSelectDifficulty(2);
}

void MainMenu::_LevelDetails_BtnPlay() {
    engine::AudioStreamPlayer* music = bgMusic();
    if (music != nullptr) {
        music->setStreamPaused(true);
    }
    engine::logLine(engine::formatLine(
        "%s: starting level %s with difficulty %s in world %s",
        {name(), std::to_string(selectedLevelnum), std::to_string(selectedDiff), selectedContent}));
    ResourceLoader* loader =
        getTree() ? getTree()->root()->getNodeOrNull<ResourceLoader>(ResourceLoader::NODE_NAME) : nullptr;
    const engine::Node* before = loader ? loader->lvlController.get() : nullptr;
    if (loader != nullptr) {
        loader->createLevel(selectedContent, selectedLevelnum - 1, selectedDiff);
    }
    if (loader != nullptr && levelCreated(before, loader->lvlController.get())) {
        hide();
    } else if (music != nullptr) {
        // No level to go to: the menu stays as it was, music included.
        music->setStreamPaused(false);
    }
}

} // namespace tumblepaw
