#pragma once
// MainMenu: the game's hub between levels, the root's child "MainMenu",
// created once by the director's boot and never freed. It holds six screens
// (node groups "main", "settings", "credits", "choose_content",
// "level_list", "level_details", each also in "mm_screen"), shows one at a
// time and slides from one to the next; it wears the vanilla or the hell
// world theme; it plays the menu playlist on `BGMusic`; it carries the
// settings sliders and the language selector.
//
// A level hides the menu and pauses `BGMusic`; when the player goes back,
// the level shows the menu, calls prepareLevelDetails with its pack and
// track (from 1) and un-pauses `BGMusic`, which then plays the details'
// track from its start.
//
// The node tree is built by buildMainMenuScene (main_menu_scene.h); this
// class finds its widgets by name and group, so the scene can be laid out
// freely. main_menu.cpp holds the screens, themes, music and settings;
// main_menu_levels.cpp the level list and the level details.

#include "classes/global/setting_table.h"
#include "classes/main_menu/timing_calibration.h"
#include "classes/my_music/my_music.h"
#include "engine/core/color.h"
#include "engine/core/safe_area.h"
#include "engine/gui/control.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioStream;
class AudioStreamPlayer;
class Button;
class Node2D;
class HSlider;
class Label;
class OptionButton;
class ScrollContainer;
class Tween;
class VBoxContainer;
} // namespace engine

namespace tumblepaw {

class LevelButton;
struct StoredSetting;
struct World;

class MainMenu : public engine::Control {
public:
    static constexpr const char* NODE_NAME = "MainMenu";

    // The language selector's entries, in order.
    static constexpr std::array<const char*, 5> LANGUAGES{"en_US", "ja_JP", "ru_RU", "zh_CN", "vi_VN"};

    static constexpr double SCREEN_SLIDE_TIME = 0.5;
    static constexpr double DIFFICULTY_TIME = 0.3;
    // Widths of the difficulty buttons: the chosen one stands out.
    static constexpr float DIFFICULTY_WIDTH_CHOSEN = 680;
    static constexpr float DIFFICULTY_WIDTH_OTHER = 644;
    static constexpr float DIM_STAR_OPACITY = 0.17f;

    // The key that starts the developers' test track from the main screen.
    static constexpr const char* TEST_TRACK_KEY = "T";

    MainMenu() : engine::Control(NODE_NAME) {}

    // ---- State --------------------------------------------------------------
    // Group of the screen shown, or of the one sliding in.
    std::string currentScreen = "main";
    // Pack of the level list and the level details.
    std::string selectedContent = "vanilla";
    // Track chosen in the level list, counted from 1.
    int selectedLevelnum = 0;
    // 0 easy, 1 medium, 2 hard.
    int selectedDiff = 0;
    // The menu playlist: the vanilla tracks, shuffled once at creation.
    std::vector<std::shared_ptr<const engine::AudioStream>> music_tracks;
    // The playlist entry playing, or played last.
    int ctrack = 0;

    // Creation: playlist, background, sliders, fonts, language selector.
    void ready() override;
    // The test track key on the main screen.
    void input(const engine::InputEvent& event) override;

    // ---- Screens, themes, music (main_menu.cpp) -----------------------------
    // Starts the slide from the current screen to the screen of group `screen`.
    void setScreen(const std::string& screen);
    // The slide is over: only the current screen stays shown.
    void _ScreensTweenCompleted();
    // `BGMusic` reached the end of its track: the next playlist entry.
    void _BGMusicFinished();

    void _Main_BtnPlay();
    void _Main_BtnSettings();
    void _Main_BtnRate();
    void _Main_LanguageSelector(int index);
    void _Settings_BtnBack();
    void _Settings_BtnCredits();
    void _Settings_ScrollspeedSlider(double value);
    void _Settings_BGMSlider(double value);
    void _Settings_SFXSlider(double value);
    // Any settings slider: its stored setting takes the value.
    void _Settings_Slider(const StoredSetting& setting, double value);
    void _Settings_CalmEffects(bool on);
    // A switch of the settings card stored under `key`.
    void _Settings_Switch(const char* key, bool on);
    struct SettingsSwitch {
        const char* name;
        const char* caption;
        const char* key;
    };
    static constexpr SettingsSwitch TIMING_SWITCHES[] = {
        {"TimingSummary", "SET_TIMING_SUMMARY", SettingTable::TIMING_SUMMARY},
        {"EarlyLate", "SET_EARLY_LATE", SettingTable::EARLY_LATE_MARKS},
    };
    void _Settings_BtnControls();
    void _Settings_BtnTiming();

    // ---- Timing (main_menu_timing.cpp) --------------------------------------
    // The player's timing offset: a slider, and a calibration that plays a
    // click track and takes the offset from the player's taps on it.
    void _Timing_Slider(double value);
    void _Timing_BtnCalibrate();
    void _Timing_BtnBack();
    // The slider, its value and the calibration's progress or outcome.
    void showTiming();
    const TimingCalibration& calibration() const { return calibration_; }

    // ---- Controls (main_menu_controls.cpp) ----------------------------------
    // Choosing a lane's keys: the next two keys pressed become its keys;
    // Escape, Back or leaving the screen cancels.
    void _Controls_BtnBindLeft();
    void _Controls_BtnBindRight();
    void _Controls_BtnReset();
    void _Controls_BtnBack();
    void startChoosingKeys(int lane);
    // The lane whose keys are being chosen, or -1.
    int choosingLane() const { return choosingLane_; }
    // The lanes' keys as the Controls screen shows them, and the calm switch.
    void showControls();
    void _Credits_BtnBack();
    void _SelectContent_BtnBack();
    void _SelectContent_BtnWrld1();
    void _SelectContent_BtnWrld2();
    // A world's button: its level list, then the slide to it.
    void _SelectContent_BtnWorld(const World& world);
    void _LevelList_BtnBack();
    // The developers' test track, over the menu (its music keeps playing).
    void _onTestButtonPressed();

    // ---- Level list and details (main_menu_levels.cpp) ----------------------
    // Fills the level list with one button per track of `world`; the
    // player's own songs are listed from their folder again first.
    void prepareLevelList(const std::string& world);

    // ---- My music (main_menu_music.cpp) -------------------------------------
    enum class SongStatus { SHORT, WITH_FAULT };
    // What a song's row (SHORT) or its details (WITH_FAULT) say of its
    // charting; empty for a song that can be played.
    static std::string songStatusText(const MyMusic::Song& song, SongStatus detail);
    // A song's row caption: artist and title, each cut to the row's width.
    static std::string songCaption(const std::string& artist, const std::string& title);
    // What the empty list says, with the formats this platform takes.
    static std::string emptyMusicText();
    // A song's title on its details, cut to the title's two lines.
    static std::string songTitle(const std::string& title);
    // A song's row and details follow its charting.
    void showSongState(int index);
    // Fills the details of track `levelnum` (from 1) of `world` and puts
    // that track on `BGMusic` from its start (a paused player stays paused).
    void prepareLevelDetails(const std::string& world, int levelnum);
    void LevelDetailsSelectDifficulty(int diff);
    // Shows the level details of track `levelnum` (from 1) of `world` at
    // once, without a slide, in that world's theme, with `diff` chosen: where
    // a level that could not be played sends the player back.
    void openLevelDetails(const std::string& world, int levelnum, int diff);
    // Whether the details' track has notes to play at the chosen difficulty
    // (true while no track is shown).
    bool isChosenDifficultyPlayable() const;
    void _LevelList_LvlSelected(const std::string& contentPack, int number);
    void _LevelDetails_BtnBack();
    void _LevelDetails_BtnEasy();
    void _LevelDetails_BtnMedium();
    void _LevelDetails_BtnHard();
    void _LevelDetails_BtnPlay();

    // ---- Widgets ------------------------------------------------------------
    engine::AudioStreamPlayer* bgMusic() const;
    engine::Control* inputBlocker() const;
    engine::Tween* screensTween() const;
    engine::Tween* difficultyTween() const;
    engine::Node2D* background() const;
    engine::Node2D* backgroundHell() const;
    // A world's background behind the screens.
    engine::Node2D* worldBackground(const World& world) const;
    engine::OptionButton* languageSelector() const;
    engine::HSlider* slider(std::string_view name) const;
    // The first node of a screen's group (nullptr: none).
    engine::Control* screen(std::string_view group) const;
    // The level list's scroll list and the box of level buttons in it.
    engine::ScrollContainer* levelScroll() const;
    engine::VBoxContainer* levelBox() const;
    // `BtnEasy`, `BtnMedium` or `BtnHard` for 0, 1, 2 (nullptr otherwise).
    engine::Button* difficultyButton(int diff) const;

    // The store page: https://<host>/store/apps/details?id=<app id>.
    static std::string storePageUrl(std::string_view host, std::string_view appId);

    // The locale's entry in the language selector, or -1.
    static int languageIndex(std::string_view locale);

protected:
    void process(double delta) override;
    void physicsProcess(double delta) override;

private:
    // The theme switch of a slide to `screen`, when it applies.
    void switchThemeFor(const std::string& screen);
    enum class ThemeFade { SLIDE, AT_ONCE };
    void applyWorldTheme(const World& world, ThemeFade fade = ThemeFade::SLIDE);
    // Play, or the notice in its place when the chosen difficulty has no notes.
    void showPlayability();
    // The level list's buttons, as prepareLevelList makes them.
    void fillLevelList(const std::string& world);
    // The menu follows the song library's list and charting (once).
    void connectMyMusic();
    // A song's row: its status line and progress bar under the caption.
    void decorateSongRow(LevelButton& button);
    // Where to put songs (an empty list) and the last dropped file's fate.
    void showMusicNotice(bool empty);
    // Starts the tutorial while it is not passed (see main_menu.cpp).
    void startTutorialIfDue();
    // Keeps the difficulty buttons centred as their widths animate.
    void centreDifficultyButtons();
    // Centres both backgrounds on the viewport, covering it.
    void layoutBackgrounds();
    // Whether the director made a new level just now (it refuses a pack
    // it has no tracks for, and then the menu stays).
    static bool levelCreated(const engine::Node* before, const engine::Node* after);

    engine::Node* widget(std::string_view path) const;

    // A controller's d-pad or the arrow keys move the focus between the
    // buttons of the screen shown, its A or Return presses the focused one,
    // its B presses the screen's Back; true when the event was used.
    bool navigate(const engine::InputEvent& event);
    // A key pressed while a lane's keys are being chosen; true when used.
    bool chooseKey(const engine::InputEvent& event);
    void stopChoosingKeys();
    // While the calibration runs: its clicks in process, the lanes' presses
    // in the fixed steps, a touch anywhere but Back in input.
    void runCalibration();
    void calibrationPresses();
    bool calibrationTouch(const engine::InputEvent& event);
    void calibrationTap(double when);
    // The moment on the events' clock the calibration measures by now.
    double eventClockNow() const;

    int choosingLane_ = -1;
    std::vector<std::string> chosenKeys_;
    TimingCalibration calibration_;

    // The track the level details show: its world and index from 0.
    std::string detailsWorld_;
    int detailsIndex_ = -1;

    // The art size of the background pictures.
    static constexpr engine::Vector2 BACKGROUND_SIZE{1684, 1920};
    // How far above the top of the main screen's Play button its cat stands.
    static constexpr float CAT_ABOVE_PLAY = 80;
    engine::Vector2 laidOutFor_;
    engine::SafeArea laidOutForSafeArea_;
};

// The menu at the root of `node`'s tree, or nullptr.
MainMenu* findMainMenu(const engine::Node* anyNodeInTree);

} // namespace tumblepaw
