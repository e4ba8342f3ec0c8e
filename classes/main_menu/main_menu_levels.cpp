// The main menu's level list and level details.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/control_props/level_button.h"
#include "classes/control_props/screen_layout.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/global/world_table.h"
#include "classes/level_controller/accuracy_text.h"
#include "classes/main_menu/main_menu.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/gui/button.h"
#include "engine/gui/control.h"
#include "engine/gui/label.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/v_box_container.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <cmath>

namespace tumblepaw {

namespace {

// Indexed by difficulty and put at the end of a stored key: track id "x" on medium has its
// accuracy under "x_accuracy_md" and its rating under "x_rating_md".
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

// Whether `world` lists no tracks.
bool listsNothing(const BeatmapParser* parser, const World& world) {
    // World::beatmaps is a pointer to a member of the parser: it says which of the parser's lists
    // holds this world's tracks. No parser counts as an empty list.
    return parser == nullptr || (parser->*(world.beatmaps)).empty();
}

// Whether track `index` (from 0) of `world` exists and has no notes to play
// at `diff`. A track that does not exist is for the director to refuse.
bool lacksNotes(const BeatmapParser* parser, std::string_view world, int index, int diff) {
    // False also covers what cannot be judged, such as an unknown world or a difficulty outside 0
    // to 2, so callers may read true as a track that exists and has no notes.
    const World* shown = WorldTable::find(world);
    if (parser == nullptr || shown == nullptr || diff < 0 || diff > 2) {
        return false;
    }
    const std::vector<BeatmapParser::Beatmap>& beatmaps = parser->*(shown->beatmaps);
    if (index < 0 || index >= static_cast<int>(beatmaps.size())) {
        return false;
    }
    return beatmaps[static_cast<size_t>(index)].notesFor(diff).empty();
}

} // namespace

// The player's songs are scanned before the list is filled, so the buttons match the folder as it
// is now. Other worlds go straight to filling.
void MainMenu::prepareLevelList(const std::string& world) {
    if (const World* shown = WorldTable::find(world); shown != nullptr && shown->ownMusic) {
        connectMyMusic();
        if (MyMusic* music = findMyMusic(this)) {
            // Quietly: the list is filled below, once.
            selectedContent = world;
            music->scan();
        }
    }
    fillLevelList(world);
}

// Rebuilds the list from nothing: old buttons out, Back button, title and notices set for the
// world, then one new button per track. The early returns after the removal leave an empty list
// rather than the previous world's tracks.
void MainMenu::fillLevelList(const std::string& world) {
    engine::VBoxContainer* box = levelBox();
    if (box != nullptr) {
        for (engine::Node* child : box->getChildren()) {
            // Only buttons are removed; any other child of the box stays.
            if (auto* button = dynamic_cast<engine::BaseButton*>(child)) {
                // Hidden as well, so the box lays out only the new list this frame.
                button->hide();
                button->queueFree();
            }
        }
    }
    selectedContent = world;

    const World* shown = WorldTable::find(world);
    if (shown == nullptr) {
        return;
    }
    // Each world's list has its own back button.
    for (const World& each : WorldTable::all()) {
        // Buttons are compared by name and not by world. Otherwise a later world sharing the shown
        // world's button would hide it again in this same loop.
        if (auto* back = getNodeOrNull<engine::Node2D>(std::string("LevelList/") + each.listBackButton)) {
            // Worlds in one look share their button.
            back->visible = std::string_view(each.listBackButton) == shown->listBackButton;
        }
    }
    if (auto* title = getNodeOrNull<engine::Label>("LevelList/TitlePanel/Label")) {
        // A title code that is not empty is translated; with an empty one the world's fixed title
        // is shown as it stands.
        title->setText(*shown->listTitleCode != '\0' ? engine::servers().translation.tr(shown->listTitleCode)
                                                     : std::string(shown->listTitle));
    }
    showMusicNotice(listsNothing(findBeatmapParser(this), *shown));
    showAddSongs(*shown);

    const BeatmapParser* parser = findBeatmapParser(this);
    const ResourceLoader* loader = findDirector(this);
    if (parser == nullptr || loader == nullptr || box == nullptr) {
        return;
    }
    const std::vector<BeatmapParser::Beatmap>& beatmaps = parser->*(shown->beatmaps);
    // The world also chooses the scene its buttons are made from, through another pointer to
    // member, this time into the director.
    const PackedScene& scene = loader->*(shown->levelButton);
    if (!scene) {
        return;
    }
    auto* fonts = getTree()->root()->getNodeOrNull<PUXFontManager>(PUXFontManager::NODE_NAME);
    for (size_t i = 0; i < beatmaps.size(); ++i) {
        std::unique_ptr<LevelButton> made = scene.instantiateAs<LevelButton>();
        // Buttons count tracks from 1, the parser's list from 0: the first track has i = 0 and
        // levelnum 1. prepareLevelDetails takes the 1 off again.
        made->levelnum = static_cast<int>(i) + 1;
        made->content = world;
        made->artist = beatmaps[i].artist;
        made->track_name = beatmaps[i].track_name;
        // Done before the font step below, which also looks for a `Status` text in the row.
        if (shown->ownMusic) {
            decorateSongRow(*made);
        }
        // The box takes ownership here and `made` is empty afterwards, so the code below works
        // through the returned pointer.
        LevelButton* button = box->addChild(std::move(made));
        // Made after the fonts were pushed: its texts take the language's font now.
        if (fonts != nullptr) {
            for (engine::Node* text :
                 {button->findNode("Label"), button->findNode("Number"), button->findNode("Status")}) {
                if (text != nullptr) {
                    fonts->pushFont(text);
                }
            }
        }
    }
    // The box is laid out once with all its buttons in, and only then is the list scrolled back to
    // its top.
    box->sortChildren();
    if (engine::ScrollContainer* scroll = levelScroll()) {
        scroll->setScroll(0);
    }
    // A second pass, once all the rows are in the box. showSongState takes the index from 0, not
    // the button's number.
    if (shown->ownMusic) {
        for (size_t i = 0; i < beatmaps.size(); ++i) {
            showSongState(static_cast<int>(i));
        }
    }
}

// The details are filled before the slide starts, so the screen comes in showing the chosen track.
// The number is kept because Play starts the level from selectedLevelnum.
void MainMenu::_LevelList_LvlSelected(const std::string& contentPack, int number) {
    selectedLevelnum = number;
    prepareLevelDetails(contentPack, number);
    setScreen("level_details");
}

// Everything is checked before anything is changed: with an unknown world or a track out of range,
// the earlier details and the music stay as they were.
void MainMenu::prepareLevelDetails(const std::string& world, int levelnum) {
    const BeatmapParser* parser = findBeatmapParser(this);
    const World* shown = WorldTable::find(world);
    if (parser == nullptr || shown == nullptr) {
        return;
    }
    const std::vector<BeatmapParser::Beatmap>& beatmaps = parser->*(shown->beatmaps);
    const std::vector<std::string>& ids = parser->*(shown->ids);
    const int index = levelnum - 1;
    // The ids are a separate list read with the same index, so both lengths are checked. With
    // three tracks and three ids, levelnum 3 gives index 2 and passes, while 4 gives 3 and 0 gives
    // -1, and both return.
    if (index < 0 || index >= static_cast<int>(beatmaps.size()) || index >= static_cast<int>(ids.size())) {
        return;
    }
    const BeatmapParser::Beatmap& beatmap = beatmaps[index];
    const std::string& trackId = ids[index];
    // Set before showPlayability at the end, which judges the track by these two fields.
    detailsWorld_ = world;
    detailsIndex_ = index;

    // A song of the player's is read from its file when it is about to be heard.
    if (shown->ownMusic) {
        if (MyMusic* songs = findMyMusic(this)) {
            // Must run before the stream is handed to the player below. `beatmap` is a reference
            // into the parser's list, so a change to that entry is seen there.
            songs->prepareAudio(static_cast<size_t>(index));
        }
    }
    // The pause flag is the player's: a paused player starts this track
    // when the level un-pauses it.
    if (engine::AudioStreamPlayer* music = bgMusic()) {
        music->setStream(beatmap.mp3);
        music->play(0);
    }

    engine::logLine(
        engine::formatLine("%s: preparing stats for %s level %s", {name(), world, std::to_string(levelnum)}));

    if (auto* title = getNodeOrNull<engine::Label>("LevelDetails/TitlePanel/Label")) {
        title->setText(shown->ownMusic ? songTitle(beatmap.track_name) : beatmap.track_name);
    }

    // Without the store the accuracies and stars are skipped, but the title, the music and the
    // Play button still follow the new track.
    const auto* store = getTree() ? getTree()->root()->getNodeOrNull<pux::PUXVCSaves>("PUXVCSaves") : nullptr;
    for (int diff = 0; diff < 3; ++diff) {
        engine::Button* button = difficultyButton(diff);
        if (button == nullptr || store == nullptr) {
            continue;
        }
        const std::string suffix = DIFFICULTY_SUFFIXES[diff];
        if (auto* accuracy = button->getNodeOrNull<engine::Label>("Accuracy")) {
            // A difficulty with no stored number shows the accuracy text for 0.
            accuracy->setText(
                accuracyText(numberOf(store->getKeyValue(trackId + "_accuracy" + suffix)).value_or(0)));
        }
        const std::optional<double> rating = numberOf(store->getKeyValue(trackId + "_rating" + suffix));
        // NaN has to be stopped here: it compares false with everything, so it would pass the
        // range test below and reach the cast to int, which is undefined for it.
        if (!rating || !std::isfinite(*rating)) {
            continue;
        }
        // Fractions are cut off, not rounded: a rating of 2.9 becomes 2 and lights two stars.
        const double whole = std::trunc(*rating);
        // Any other rating leaves the stars as they were.
        if (whole < 0 || whole > 3) {
            continue;
        }
        const int stars = static_cast<int>(whole);
        for (int s = 0; s < 3; ++s) {
            if (auto* star = button->getNodeOrNull<engine::Node2D>("Star" + std::to_string(s + 1))) {
                // The row is the rating and the column the star. Rating 2 reads 1, 1 and the dim
                // 0.17, so `Star1` and `Star2` are bright and `Star3` is faint.
                star->modulate.a = STAR_OPACITY[stars][s];
            }
        }
    }
    showPlayability();
}

// The choice is stored first, since showPlayability reads selectedDiff. A value outside 0 to 2 is
// stored too, but the marks and widths then stay as they are.
void MainMenu::LevelDetailsSelectDifficulty(int diff) {
    selectedDiff = diff;
    showPlayability();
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
            // Each width starts from what it is now, so a new choice in the middle of the
            // animation goes on without a jump. Going from easy to medium at rest takes easy from
            // 680 to 644 and medium from 644 to 680.
            const double to = d == diff ? DIFFICULTY_WIDTH_CHOSEN : DIFFICULTY_WIDTH_OTHER;
            tween->interpolateProperty(button, "rect_size:x", static_cast<double>(button->getSize().x), to,
                                       DIFFICULTY_TIME, engine::Tween::Trans::BACK,
                                       engine::Tween::Ease::IN_OUT);
        }
    }
    tween->start();
}

// Judges the track shown on the details, not the current selection. Before any details are filled
// the index is -1, which lacksNotes answers with false, so the result is true.
bool MainMenu::isChosenDifficultyPlayable() const {
    return !lacksNotes(findBeatmapParser(this), detailsWorld_, detailsIndex_, selectedDiff);
}

// Called when the track changes and when the difficulty changes, as either can decide whether
// there are notes. Play and the notice are set to opposite visibility, so one takes the other's
// place.
void MainMenu::showPlayability() {
    const bool playable = isChosenDifficultyPlayable();
    if (auto* play = getNodeOrNull<engine::Node2D>("LevelDetails/BtnPlay")) {
        play->visible = playable;
    }
    if (auto* notice = getNodeOrNull<engine::Node2D>("LevelDetails/NotPlayable")) {
        notice->visible = !playable;
    }
    // A song of the player's says what its charting does, or why it failed.
    if (auto* text = getNodeOrNull<engine::Label>("LevelDetails/NotPlayable/Label")) {
        const World* shown = WorldTable::find(detailsWorld_);
        const MyMusic* music = findMyMusic(this);
        std::string line;
        // The details index was checked against the parser's list, while songs() is a list of its
        // own, so the index is checked again before it is used here.
        if (shown != nullptr && shown->ownMusic && music != nullptr && detailsIndex_ >= 0 &&
            detailsIndex_ < static_cast<int>(music->songs().size())) {
            line = songStatusText(music->songs()[static_cast<size_t>(detailsIndex_)], SongStatus::WITH_FAULT);
        }
        text->setText(line.empty() ? engine::servers().translation.tr("LD_NOT_PLAYABLE") : line);
        // A song's fault can run to a few lines (what the decoding library
        // said among them): its notice takes all the room between the
        // difficulties and Back, Play's own place otherwise.
        if (auto* notice = getNodeOrNull<engine::Control>("LevelDetails/NotPlayable")) {
            if (line.empty()) {
                ScreenLayout::acrossScreen(notice, 1260, 620, 190);
            } else {
                ScreenLayout::acrossScreen(notice, 1146, 760, 354);
            }
        }
    }
}

// Puts the menu in the state a finished slide to the details would leave: selection, theme, no
// slide running, input free and a single screen shown. The track is filled in last, then the
// difficulty. An unknown world changes nothing.
void MainMenu::openLevelDetails(const std::string& world, int levelnum, int diff) {
    const World* shown = WorldTable::find(world);
    if (shown == nullptr) {
        return;
    }
    selectedContent = world;
    selectedLevelnum = levelnum;
    // The world's theme as a slide to its list would have put it on.
    if (const engine::Node2D* bg = worldBackground(*shown); bg != nullptr && bg->modulate.a != 1.0f) {
        applyWorldTheme(*shown, ThemeFade::AT_ONCE);
    }
    if (engine::Tween* tween = screensTween()) {
        // A slide still running would go on moving the screens placed below. As it is cut short
        // here, the blocker and the screens' visibility are set by hand.
        tween->stopAll();
        tween->removeAll();
    }
    if (engine::Control* blocker = inputBlocker()) {
        blocker->hide();
    }
    if (engine::SceneTree* tree = getTree()) {
        for (engine::Node* node : tree->getNodesInGroup("mm_screen")) {
            if (auto* item = dynamic_cast<engine::Node2D*>(node)) {
                item->hide();
            }
        }
    }
    currentScreen = "level_details";
    if (engine::Control* details = screen(currentScreen)) {
        // An earlier slide may have left the screen off to one side, so x goes back to 0; y keeps
        // its place in the layout.
        details->setPosition({0, details->getPosition().y});
        details->show();
    }
    prepareLevelDetails(world, levelnum);
    // Comes after the track is set: prepareLevelDetails has judged Play by the previous
    // difficulty, and this call judges it again by the new one.
    LevelDetailsSelectDifficulty(diff);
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

// Pauses the music, asks the director for the level and hides the menu only if one was made. The
// level's world comes from selectedContent, which is set when the list is filled or by
// openLevelDetails.
void MainMenu::_LevelDetails_BtnPlay() {
    // Play is not shown for a difficulty without notes; nothing starts one.
    if (lacksNotes(findBeatmapParser(this), selectedContent, selectedLevelnum - 1, selectedDiff)) {
        return;
    }
    engine::AudioStreamPlayer* music = bgMusic();
    if (music != nullptr) {
        music->setStreamPaused(true);
    }
    engine::logLine(engine::formatLine(
        "%s: starting level %s with difficulty %s in world %s",
        {name(), std::to_string(selectedLevelnum), std::to_string(selectedDiff), selectedContent}));
    ResourceLoader* loader = findDirector(this);
    // The level held before the call is remembered so that levelCreated can tell a new level from
    // a refusal, after which the director's pointer alone would not show what happened.
    const engine::Node* before = loader ? loader->lvlController.get() : nullptr;
    if (loader != nullptr) {
        // The director counts tracks from 0, so the first track, selectedLevelnum 1, is passed as
        // 0.
        loader->createLevel(selectedContent, selectedLevelnum - 1, selectedDiff);
    }
    if (loader != nullptr && levelCreated(before, loader->lvlController.get())) {
        // The music stays paused along with the hidden menu; the branch below lets it go on only
        // when no level was made.
        hide();
    } else if (music != nullptr) {
        // No level to go to: the menu stays as it was, music included.
        music->setStreamPaused(false);
    }
}

} // namespace tumblepaw
