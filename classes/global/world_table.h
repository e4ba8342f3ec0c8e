#pragma once
// The game's worlds, each declared once: a world is a content pack with its
// tracks, its scenery and platform scenes, its colours, its menu theme and
// its in-level look. The director builds levels from it, the main menu
// themes itself, fills the world choice and the level list from it, and a
// level dresses itself in it. The two shipped worlds, "vanilla" and "hell",
// are two rows of one table, and the player's own songs ("music") a third,
// in the vanilla look; the first row is the home world the main screen
// wears.
//
// Ids, scene names and record keys are the game's given names: saves and
// content rely on them.

#include "classes/control_props/level_button.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/scene_table.h"
#include "engine/core/color.h"

#include <string>
#include <string_view>
#include <vector>

namespace tumblepaw {

class ResourceLoader;

// How a level of a world differs from the level scene's own look. Paths
// are packaged data paths.
struct LevelLook {
    // The pause menu's title panel style.
    const char* pauseTitleStyle = "";
    // The theme of the pause menu, its body and the end screen's buttons.
    const char* menuTheme = "";
    const char* sliderTheme = "";
    // The captions and button labels of the pause menu and the end screen.
    const char* textColor = "";
    // The buttons' faces are tinted so that the text colour stays readable.
    engine::Color buttonTint{1, 1, 1, 1};
    const char* winCaption = "";
    const char* loseCaption = "";
    // The separator style of the hit line.
    const char* hitLineStyle = "";
    const char* jumpButton = "";
    const char* jumpButtonPressed = "";
    const char* pauseButton = "";
    const char* pauseButtonPressed = "";
    // The HP bar's frame and its fill.
    const char* hpBarBack = "";
    const char* hpBarFront = "";
};

struct World {
    // The pack name createLevel takes and level buttons carry.
    const char* id = "";
    // The intro's pack label and the level list's title.
    const char* introName = "";
    const char* listTitle = "";
    // When set, the list's title is this text code's translation instead.
    const char* listTitleCode = "";

    // The pack's tracks in the beatmap library, and their ids (the prefixes
    // of the record keys), index for index.
    std::vector<BeatmapParser::Beatmap> BeatmapParser::*beatmaps = nullptr;
    std::vector<std::string> BeatmapParser::*ids = nullptr;

    // The scene templates the director keeps for this world.
    PackedScene ResourceLoader::*platform = nullptr;
    PackedScene ResourceLoader::*longPlatform = nullptr;
    PackedScene ResourceLoader::*background = nullptr;
    PackedScene ResourceLoader::*antagonist = nullptr;
    PackedScene ResourceLoader::*levelButton = nullptr;

    // ---- The main menu in this world ----------------------------------------
    // The world colour: the language selector's text and the captions the
    // theme switch recolours.
    const char* color = "";
    // The difficulty buttons' captions.
    const char* difficultyColor = "";
    // Appended to a theme or style resource's name for this world's variant
    // ("resources/slider" + suffix + ".json").
    const char* resourceSuffix = "";
    // The menu's background node of this world, behind the screens, and its picture.
    const char* menuBackground = "";
    const char* menuBackgroundTexture = "";
    // The level list's back button of this world.
    const char* listBackButton = "";
    // The difficulty buttons' selection mark.
    const char* selectorMark = "";
    // The world's button on the world choice: its card and its caption code.
    const char* worldCard = "";
    const char* worldCaption = "";
    // The card's tint (a world that borrows another's card tells itself apart).
    engine::Color worldCardTint{1, 1, 1, 1};
    LevelButtonLook levelButtonLook;

    // nullptr: a level keeps the scene's own look.
    const LevelLook* levelLook = nullptr;
    // The player's own songs (MyMusic), listed from the music folder rather
    // than packaged: the list says where to put songs when it is empty, and
    // shows each song's charting.
    bool ownMusic = false;
    // The image folders of the world's levels (scenery, platforms, the
    // antagonist): many megabytes on the GPU, made ready when the player
    // heads for the world and let go while another world's level plays.
    std::vector<std::string> artFolders;

    // "resources/<name><suffix>.json".
    std::string resource(std::string_view name) const;
    engine::Color worldColor() const { return engine::Color::fromHtml(color); }
};

class WorldTable {
public:
    // Every world, in menu order; the first is the home world.
    static const std::vector<World>& all();
    static const World& home() { return all().front(); }
    // The world of that id, or nullptr.
    static const World* find(std::string_view id);
    // The world of an id the game declares; any other is a programmer error.
    static const World& get(std::string_view id);
};

} // namespace tumblepaw
