/*
 * Builds the fixed list of worlds and looks them up by id. The rows hold pointers to members of
 * ResourceLoader and BeatmapParser, not scenes or tracks, so the list needs neither object to
 * exist; a user applies them to its own instance, as in `this->*(world.platform)`. all() makes the
 * list on first use, and find(), get() and home() return pointers or references into it.
 */
#include "classes/global/world_table.h"

#include "classes/global/resource_loader.h"
#include "engine/core/assert.h"

namespace tumblepaw {

namespace {

// Each world's colour, written once: its texts, captions and badges.
constexpr const char* VANILLA_COLOR = "#735bc7";
constexpr const char* HELL_COLOR = "#f65c5c";

// The hell row stores this object's address and rows are copied freely, so it has to live as long
// as the program does.
const LevelLook HELL_LEVEL_LOOK{
    .pauseTitleStyle = "resources/menu_title_hell.json",
    .menuTheme = "resources/main_menu_hell.json",
    .sliderTheme = "resources/slider_hell.json",
    .textColor = HELL_COLOR,
    // Red text needs a dark face: the hell buttons are shown dimmed.
    .buttonTint = {0.32f, 0.2f, 0.24f, 1},
    .winCaption = "sprites/gui/in_game/stage_complete_hell.png",
    .loseCaption = "sprites/gui/in_game/stage_failed_hell.png",
    .hitLineStyle = "resources/hell_line.json",
    .jumpButton = "sprites/gui/in_game/jump_button_hell.png",
    .jumpButtonPressed = "sprites/gui/in_game/jump_button_pressed_hell.png",
    .pauseButton = "sprites/gui/in_game/pause_button_hell.png",
    .pauseButtonPressed = "sprites/gui/in_game/pause_button_pressed_hell.png",
    .hpBarBack = "sprites/gui/in_game/hp_bar_back_hell.png",
    .hpBarFront = "sprites/gui/in_game/hp_bar_front_hell.png",
};

// Designated initialisers must follow the order of the fields in World, and a field left out keeps
// its default there, such as an empty listTitleCode or ownMusic being false.
std::vector<World> makeTable() {
    using RL = ResourceLoader;
    World vanilla{
        .id = "vanilla",
        .introName = "VANILLA",
        .listTitle = "VANILLA",
        .beatmaps = &BeatmapParser::vanilla_beatmaps,
        .ids = &BeatmapParser::vanilla_ids,
        .platform = &RL::CLS_VANILLA_PLATFORM,
        .longPlatform = &RL::CLS_VANILLA_LONGPLATFORM,
        .background = &RL::CLS_VANILLA_BACKGROUND,
        .antagonist = &RL::CLS_VANILLA_ANTAGONIST,
        .levelButton = &RL::CLS_VANILLA_LEVELBUTTON,
        .color = VANILLA_COLOR,
        .difficultyColor = "#728fa5",
        .resourceSuffix = "",
        .menuBackground = "MainMenuBg",
        .menuBackgroundTexture = "sprites/gui/main_menu/main_menu_bg.png",
        .listBackButton = "BtnBack",
        .selectorMark = "sprites/gui/main_menu/selector.png",
        .worldCard = "sprites/gui/main_menu/world_button_vanilla.png",
        .worldCaption = "CC_WORLD_1",
        .levelButtonLook = {.normalTexture = "sprites/gui/main_menu/level_button.png",
                            .pressedTexture = "sprites/gui/main_menu/level_button_pressed.png",
                            .captionColor = {0.35f, 0.25f, 0.6f, 1},
                            .badgeColor = engine::Color::fromHtml(VANILLA_COLOR),
                            .badgeTextColor = {1, 1, 1, 1}},
        .levelLook = nullptr,
        .artFolders = {"sprites/content_packs/vanilla", "sprites/content_packs/vanilla/bg",
                       "sprites/content_packs/vanilla/platform", "sprites/antagonist/vanilla"},
    };
    // The suffix steers resource(): "slider" becomes "resources/slider_hell.json" here and
    // "resources/slider.json" in the vanilla row.
    World hell{
        .id = "hell",
        .introName = "HELL",
        .listTitle = "METAL\nHELL",
        .beatmaps = &BeatmapParser::hell_beatmaps,
        .ids = &BeatmapParser::hell_ids,
        .platform = &RL::CLS_HELL_PLATFORM,
        .longPlatform = &RL::CLS_HELL_LONGPLATFORM,
        .background = &RL::CLS_HELL_BACKGROUND,
        .antagonist = &RL::CLS_HELL_ANTAGONIST,
        .levelButton = &RL::CLS_HELL_LEVELBUTTON,
        .color = HELL_COLOR,
        .difficultyColor = HELL_COLOR,
        .resourceSuffix = "_hell",
        .menuBackground = "MainMenuBgHell",
        .menuBackgroundTexture = "sprites/gui/main_menu/main_menu_bg_hell.png",
        .listBackButton = "BtnBackHell",
        .selectorMark = "sprites/gui/main_menu/selector_hell.png",
        .worldCard = "sprites/gui/main_menu/world_button_hell.png",
        .worldCaption = "CC_WORLD_2",
        .levelButtonLook = {.normalTexture = "sprites/gui/main_menu/level_button_hell.png",
                            .pressedTexture = "sprites/gui/main_menu/level_button_pressed_hell.png",
                            .captionColor = {1, 0.93f, 0.88f, 1},
                            .badgeColor = engine::Color::fromHtml(HELL_COLOR),
                            .badgeTextColor = {1, 1, 1, 1}},
        .levelLook = &HELL_LEVEL_LOOK,
        .artFolders = {"sprites/content_packs/hell", "sprites/content_packs/hell/bg",
                       "sprites/content_packs/hell/platform", "sprites/antagonist/hell"},
    };
    // The player's own songs, played in the vanilla look.
    World music = vanilla;
    // Whatever is not reassigned below stays as vanilla has it: scene templates, colours, the null
    // levelLook and the art folders. A field added to the vanilla row therefore reaches this world
    // too, unless it is overridden here.
    music.id = "music";
    music.introName = "MY MUSIC";
    music.listTitle = "MY MUSIC";
    music.listTitleCode = "CC_WORLD_3";
    // The tracks and their ids are matched by index, so these two pointers have to change
    // together; leaving one on vanilla would pair songs with the wrong record keys.
    music.beatmaps = &BeatmapParser::music_beatmaps;
    music.ids = &BeatmapParser::music_ids;
    music.worldCaption = "CC_WORLD_3";
    music.worldCard = "sprites/gui/main_menu/world_button_music.png";
    music.worldCardTint = {1, 1, 1, 1};
    music.ownMusic = true;
    // Vanilla has to stay first, because home() returns the front row and get() falls back to it.
    return {vanilla, hell, music};
}

} // namespace

std::string World::resource(std::string_view name) const {
    return "resources/" + std::string(name) + resourceSuffix + ".json";
}

const std::vector<World>& WorldTable::all() {
    // Built once and const, so its rows never move and the pointers and references handed out stay
    // valid while the program runs.
    static const std::vector<World> table = makeTable();
    return table;
}

const World* WorldTable::find(std::string_view id) {
    for (const World& world : all()) {
        // Compares the characters, not the pointers, and is case-sensitive: "hell" matches and
        // "Hell" does not.
        if (id == world.id) {
            return &world;
        }
    }
    // An empty id ends here as well, since all rows have a non-empty one.
    return nullptr;
}

const World& WorldTable::get(std::string_view id) {
    const World* world = find(id);
    ENGINE_ASSERT(world != nullptr, "no world " + std::string(id));
    // Should execution go on past the assert, an unknown id yields the home world rather than a
    // null dereference. Callers that expect unknown ids should use find() and check for nullptr.
    return world != nullptr ? *world : home();
}

} // namespace tumblepaw
