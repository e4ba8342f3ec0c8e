#pragma once
// LevelController: one rhythm level, the node that plays one track of one
// content pack at one difficulty. The director makes it from the
// CLS_LEVEL_CONTROLLER template (buildLevelControllerScene), sets its
// parameters and adds it to the root; its set-up then takes the beatmap.
//
// Its fixed-rate update runs, in this order: the lane input and judgement,
// the track events, the delayed start of the track and the end-of-map check,
// the level clock with the spawning of at most one platform, the misses.
// Platforms, the cat and the scenery move in their own per-frame updates.
//
// The class is written by several hands, one file per concern:
//   level_controller.cpp            clock, spawning, pause, live accuracy
//   level_controller_judgement.cpp  lane input, hits, misses, score, lives
//   level_controller_scene.cpp      the node tree of the level scene
//   level_controller_setup.cpp      the set-up when the level is created
//   level_controller_screens.cpp    intro, pause menu, win and lose screens
//   level_controller_events.cpp     the scripted track events

#include "classes/global/beatmap_parser.h"
#include "classes/global/note_definition.h"
#include "classes/level_controller/judgement.h"
#include "classes/level_controller/timing_stats.h"
#include "classes/platform/level_link.h"
#include "engine/core/math.h"
#include "engine/core/node_ref.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioStreamPlayer;
class Node2D;
class Tween;
} // namespace engine

namespace tumblepaw {

class Cat;
class GameCamera;
class PlatformBase;
class LevelClockSync;
class LevelEffects;
struct LevelLook;
struct StoredSetting;

// A scene template: each call makes a fresh node tree.
using SceneFactory = std::function<std::unique_ptr<engine::Node>()>;

class LevelController : public engine::Node2D, public LevelLink {
public:
    using Beatmap = BeatmapParser::Beatmap;

    // Paths of the scene's nodes that the level's code reaches, from the level.
    struct Paths {
        static constexpr const char* CAT = "Cat";
        static constexpr const char* HIT_LINE = "HitLine";
        static constexpr const char* TRACK_PLAYER = "TrackPlayer";
        static constexpr const char* CAMERA = "GameCamera";
        static constexpr const char* CAMERA_ANIM = "CameraAnim";
        static constexpr const char* HIT_SOUND = "SFX/HitSound";
        static constexpr const char* FAIL_SOUND = "SFX/FailSound";
        static constexpr const char* WIN_TIMER = "WinTimer";
        static constexpr const char* HP_TWEEN = "HPTween";
        static constexpr const char* GUI = "GUI";
        static constexpr const char* ACCURACY_LABEL = "GUI/Label";
        static constexpr const char* BTN_PAUSE = "GUI/GameGUI/BtnPause";
        static constexpr const char* HP_BAR = "GUI/GameGUI/HPBar";
        static constexpr const char* HP_BAR_FRONT = "GUI/GameGUI/HPBar/Front";
        static constexpr const char* HIT_OK = "GUI/HitOk";
        static constexpr const char* HIT_GOOD = "GUI/HitGood";
        static constexpr const char* HIT_PERFECT = "GUI/HitPerfect";
        static constexpr const char* ROW_COUNTER = "GUI/RowCounter";
        static constexpr const char* BTN_LEFT = "GUI/BtnLeft";
        static constexpr const char* BTN_RIGHT = "GUI/BtnRight";
        static constexpr const char* LANE_ZONE_LEFT = "GUI/LaneZoneLeft";
        static constexpr const char* LANE_ZONE_RIGHT = "GUI/LaneZoneRight";
    };

    // ---- Constants -------------------------------------------------------
    static constexpr double BASE_NOTE_SPEED = 900.0;
    static constexpr double NOTE_VALIDITY_OFFSET = Judgement::NOTE_VALIDITY_OFFSET;
    static constexpr double NOTE_SCORE_GOOD = Judgement::NOTE_SCORE_GOOD;
    static constexpr double NOTE_SCORE_PERFECT = Judgement::NOTE_SCORE_PERFECT;
    // Platforms spawn this far above the top of the screen...
    static constexpr double SPAWN_Y = -100.0;
    // ...and are this far above the hit line when their note sounds.
    static constexpr double NOTE_SOUND_ABOVE_HIT_LINE = 35.0;
    // One life on the HP bar's front, in px (308 / 5 in whole numbers).
    static constexpr int HP_BAR_PX_PER_LIFE = 61;
    static constexpr int MAX_LIVES = Judgement::MAX_LIVES;

    LevelController();
    ~LevelController() override;

    // ---- Parameters, set by the director before the level enters the tree --
    double scrollSpeed = 1;
    // Seconds by which the player's presses come after the music they hear
    // (the timing setting). The track starts that much earlier against the
    // level's clock, so the platforms and the judgement move together
    // against the music; at 0 the track starts when the clock reaches
    // spawnOffset.
    double timingOffset = 0;
    // The pack's list, owned by the beatmap library; only read here.
    const std::vector<Beatmap>* beatmapCollection = nullptr;
    int beatmapNumber = 0;
    int beatmapDifficulty = 0;
    std::string contentName;
    // Fresh nodes, not in any tree; the set-up adds them as the level's
    // children (after which these hold nothing and background()/antagonist()
    // reach them).
    std::unique_ptr<engine::Node> levelBackground;
    std::unique_ptr<engine::Node> levelAntagonist;
    // The pack's short and long platform templates.
    SceneFactory levelPlatform;
    SceneFactory levelLongPlatform;

    // ---- Taken from the beatmap by grabBeatmap ----------------------------
    std::string trackName;
    std::string trackArtist;
    double tickLength = 0;
    // The chosen difficulty's sorted notes: the library's own list.
    const std::vector<Note>* beatmapData = nullptr;
    double noteSpeed = 0.0;
    double spawnOffset = 0;
    double trackDelay = 0;

    // ---- Play state -------------------------------------------------------
    bool playing = false;
    double playtime = 0;
    int nextNoteIdx = 0;
    // Platforms spawned and not yet judged, in spawn order.
    std::vector<engine::NodeRef<PlatformBase>> spawnedNotes;
    bool allSpawned = false;
    bool paused = false;
    bool scrollspeedChanged = false;
    // The player's calm effects switch, read when the level is set up: no
    // streak flash, miss shake or camera pulse, a softer miss grey. The
    // judgement, the sounds and the timing cues stay as they are.
    bool calmEffects = false;
    // The player's timing feedback switches, read when the level is set up:
    // the mean timing and spread on the win screen, and "early" or "late"
    // by the good and ok marks. Neither changes a grade or the score.
    bool showTimingSummary = true;
    bool showEarlyLate = true;
    // The timing of every press graded by it (short platforms) this level.
    TimingStats timing;

    // ---- Score state ------------------------------------------------------
    // The rules of hitting, grading and scoring, with the score state; the
    // fields below are its own, under the names the level has always used.
    Judgement judgement;
    int& expiredNotes = judgement.expiredNotes;
    double& score = judgement.score;
    int& lives = judgement.lives;
    int& hitStreak = judgement.hitStreak;
    // A pending press of an on-screen lane button: x is 1 while pending, y
    // its lane.
    engine::Vector2 preHold{0, 0};
    // How often the lose screen has been drawn: it is drawn once, by the
    // miss that takes the last life.
    int loseScreenDraws = 0;

    // ---- Track events (level_controller_events.cpp) -----------------------
    std::vector<double> eventStarts;
    std::vector<double> eventEnds;
    bool isEventOn = false;
    int eventNum = 0;

    // ---- Clock and spawning (level_controller.cpp) ------------------------
    // Loads track `mapNumber` of `pack` at `difficulty` into the level. A
    // number outside the pack, or an empty pack, leaves a level with no notes.
    void grabBeatmap(const std::vector<Beatmap>& pack, int mapNumber, int difficulty);
    // noteSpeed, spawnOffset and trackDelay from tickLength, scrollSpeed and
    // the hit line.
    void recalculateSpeedOffset();
    void pause();
    void unpause();
    // The game lost the player's attention (the window's focus, the app sent
    // to the background): a level in play pauses into its pause menu, as
    // its pause button would, and stays there until the player resumes. A
    // loss during the intro pauses the level as the intro ends, unless the
    // player is back by then. Paused, the level clock and the track stand
    // still, so the time away counts for nothing.
    void _Tree_FocusLost();
    void _Tree_FocusGained();
    // The global y of the top of the hit line (every window is measured from it).
    double hitLineY() const;
    // Makes note n's platform, sets its fields, lists it in spawnedNotes and
    // adds it as the level's child.
    void spawnNote(const Note& note);
    // Number of notes of the chosen difficulty (0 without a beatmap).
    int noteCount() const;
    // Seconds the track has played according to the level clock, while it
    // plays (playtime - spawnOffset).
    double trackTime() const { return playtime - spawnOffset; }

    // ---- Judgement (level_controller_judgement.cpp) -----------------------
    // `at`: the press's moment on the level's clock; without it the
    // platforms are judged where they are now.
    void processInput(int where, std::optional<LevelMoment> at = std::nullopt);
    void markHit(const std::string& type);
    // "early" or "late" by a good or ok mark just shown, for a press
    // `offsetSeconds` from its platform's crossing; nothing by a perfect one.
    void markEarlyLate(const std::string& type, double offsetSeconds);
    void markStreak();
    void animateHPBar(int newHP);
    int calculateRating() const;
    void _BtnLeftPressed();
    void _BtnRightPressed();
    void _BtnLeftReleased();
    void _BtnRightReleased();
    // Whether a platform lies within `seconds` of fall of the hit line
    // (both bounds included).
    bool isInWindow(const PlatformBase& platform, double seconds);
    // Whether it has reached the miss line, the lower bound of its validity window.
    bool isPastMissLine(const PlatformBase& platform);
    // The judgement with the windows of the level's hit line and note speed.
    Judgement& judge();

    // ---- Set-up (level_controller_setup.cpp) ------------------------------
    // Paths of the widgets of the set-up, the intro, the pause menu and the
    // end screens, from the level.
    struct ScreenPaths {
        static constexpr const char* START_TWEEN = "StartTween";
        static constexpr const char* INPUT_BLOCKER = "GUI/InputBlocker";
        static constexpr const char* CONTENT_PAR = "GUI/ContentPar";
        static constexpr const char* CONTENT = "GUI/ContentPar/Content";
        static constexpr const char* LEVEL_PAR = "GUI/LevelPar";
        static constexpr const char* LEVEL = "GUI/LevelPar/Level";
        static constexpr const char* DIFFICULTY_PAR = "GUI/DifficultyPar";
        static constexpr const char* DIFFICULTY = "GUI/DifficultyPar/Difficulty";
        static constexpr const char* PAUSE_MENU = "GUI/PauseMenu";
        static constexpr const char* PAUSE_TITLE = "GUI/PauseMenu/Title";
        static constexpr const char* PAUSE_BODY = "GUI/PauseMenu/Body";
        static constexpr const char* BGM_SLIDER = "GUI/PauseMenu/Body/BGMSlider";
        static constexpr const char* SFX_SLIDER = "GUI/PauseMenu/Body/SFXSlider";
        static constexpr const char* SCROLL_SPEED_SLIDER = "GUI/PauseMenu/Body/ScrollSpeedSlider";
        static constexpr const char* PAUSE_BTN_MENU = "GUI/PauseMenu/Body/BtnMenu";
        static constexpr const char* PAUSE_BTN_RESTART = "GUI/PauseMenu/Body/BtnRestart";
        static constexpr const char* PAUSE_BTN_CONTINUE = "GUI/PauseMenu/Body/BtnContinue";
        static constexpr const char* END_SCREEN = "GUI/EndScreen";
        static constexpr const char* VICTORY_LIGHT = "GUI/EndScreen/VictoryLight";
        static constexpr const char* END_PANEL = "GUI/EndScreen/Panel";
        static constexpr const char* HEADER = "GUI/EndScreen/Panel/Header";
        static constexpr const char* WIN_CAPTION = "GUI/EndScreen/Panel/WinCaption";
        static constexpr const char* LOSE_CAPTION = "GUI/EndScreen/Panel/LoseCaption";
        static constexpr const char* ACCURACY_SCORE = "GUI/EndScreen/Panel/AccuracyScore";
        static constexpr const char* TIMING_SCORE = "GUI/EndScreen/Panel/TimingScore";
        static constexpr const char* CAT_DUMMY = "GUI/EndScreen/Panel/CatDummy";
        static constexpr const char* END_BTN_RESTART = "GUI/EndScreen/Panel/BtnRestart";
        static constexpr const char* END_BTN_MENU = "GUI/EndScreen/Panel/BtnMenu";
        static constexpr const char* LOSE_SOUND = "LoseSound";
        static constexpr const char* OVATIONS = "Ovations";
        static constexpr const char* POP = "Pop";
        // Star1..Star3, in the order they scale in.
        static constexpr const char* STARS[3] = {"GUI/EndScreen/Panel/Star1", "GUI/EndScreen/Panel/Star2",
                                                 "GUI/EndScreen/Panel/Star3"};
    };

    // The intro's length, and the lane buttons' half width.
    static constexpr double INTRO_TIME = 2.0;
    static constexpr float BTN_RADIUS = 128;
    // A touch below this fraction of the screen's height in either half
    // presses that half's lane: the lower 40 %, round the hit line and the
    // lane buttons. The HUD, the pause button and the tutorial's dialog
    // buttons lie above it.
    static constexpr float LANE_ZONE_TOP = 0.6f;
    // Where the end screen drops in from.
    static constexpr float END_SCREEN_DROP_Y = -2106;
    // The blocker's opacity behind the pause menu and the end screens.
    static constexpr float BLOCKER_DIM = 0.3f;

    // Runs when the level enters the tree, in the set-up's order. The
    // tutorial builds its own from the pieces below.
    virtual void setUp();
    // A world's look over the scene's own (the home world's) one, row by row.
    void applyWorldLook(const LevelLook& look);
    // The world's look of what its rows leave out: the menus' panels, the
    // scene's captions in its text colour, and button faces tinted under it.
    void applyWorldCaptions(const LevelLook& look);
    // The background, then the antagonist (which watches the cat), as children.
    void adoptSceneryWithCat();
    // The sunglasses of the cat and the antagonist.
    void showSunglasses();
    // The pause menu's sliders from the save; their handlers store and save
    // the same values again. scrollspeedChanged is false afterwards.
    void loadSlidersFromSave();
    // The fonts of the current language for every control of "pux-font".
    void pushFonts();
    // Lane buttons centred on their lanes, grade marks on the centre line,
    // for the viewport's width.
    void layOutForViewport();
    // "VANILLA"/"HELL", the artist and track, "EASY"/"MEDIUM"/"HARD".
    void writeIntroTexts();
    // The intro on StartTween, started, and the blocker shown.
    void startIntro();

    // ---- Intro, pause menu and end screens (level_controller_screens.cpp) --
    void _StartTween_AllCompleted();
    void _GUI_BtnPause();
    void _PauseMenu_BtnContinue();
    virtual void _PauseMenu_BtnRestart();
    virtual void _PauseMenu_BtnMenu();
    void _PauseMenu_BGMSlider(double value);
    void _PauseMenu_SFXSlider(double value);
    void _PauseMenu_ScrollSpeedSlider(double value);
    // Any pause menu slider: its stored setting takes the value; a setting
    // a level takes only when it is made (the scroll speed) marks the change.
    void _PauseMenu_SettingSlider(const StoredSetting& setting, double value);
    void _WinTimer_Timeout();
    virtual void drawWinScreen();
    // Drawn by the miss that takes the last life (BtnPause already disabled).
    void drawLoseScreen();
    void _HPTween_Completed(engine::Node* object, const std::string& key);

    // score / expiredNotes; 0 while no note has been judged.
    double accuracy() const;
    // The save keys of this track's records at this difficulty, e.g.
    // "ridiver_rating_hd"; empty for a pack without track ids.
    std::string recordKey(const std::string& kind) const;
    // Raises the stored rating and accuracy where the new ones are greater.
    // Returns false when the level has no records (no track id, no note).
    bool raiseRecords(int rating);
    // Steps of the end screens the tutorial shares: the drop of the end
    // screen, the blocker's fade and the cat's (on HPTween, not started).
    void queueEndScreenDrop();
    // The stars, Ovations and the widgets of a win.
    void showWinScreen(int rating);
    // Back to the main menu: hides the level, shows MainMenu with this
    // track's details, un-pauses its music, forgets the level and frees it.
    void returnToMainMenu();
    // A track with no notes to play at this difficulty: back to its level
    // details, which say so, with nothing stored (the intro has run).
    void leaveUnplayableTrack();
    // The colour grade back to neutral grey.
    void resetColorGrade();
    // How often drawWinScreen has run (the win is drawn once).
    int winScreenDraws = 0;

    // ---- Track events (level_controller_events.cpp) -----------------------
    // The event times of the level's pack and track (none for most tracks).
    void loadEventTimings();
    // Starts or ends at most one event when the level clock has reached its
    // time in the track; runs in every fixed-rate update.
    void processEvents();
    // The colour grade of the director's screen colour adjustment.
    void setColorGrade(engine::Color grade);

    // ---- Scene parts ------------------------------------------------------
    Cat* cat() const;
    GameCamera* camera() const;
    engine::AudioStreamPlayer* trackPlayer() const;
    // The track player's output latency (0 without a player).
    double outputLatency() const;
    engine::Node* background() const { return background_.get(); }
    engine::Node* antagonist() const { return antagonist_.get(); }
    // Where hits and misses reach the director's fades and the scenery;
    // tests put a recording one in place.
    LevelEffects& effects() { return *effects_; }
    void setEffects(std::unique_ptr<LevelEffects> effects);

    // Keeps the fixed steps in line with the track's playing position while
    // it plays (on by default; off gives the plain wall-clock steps).
    void setAudioClockSync(bool on);
    LevelClockSync* clockSync() const { return clockSync_.get(); }

    // What platforms and the cat read of their level.
    bool linkPaused() const override { return paused; }
    double linkTickLength() const override { return tickLength; }
    void linkGrade(double amount, const std::string& grade) override;
    // The level's own clock: the fixed steps it has run unpaused.
    // The level's clock in a frame: the steps run, and the part of a step
    // the tree has accumulated since (none while paused).
    LevelMoment linkNow() const override;
    // The level's clock at the start of the fixed step being run.
    LevelMoment stepMoment() const { return {runSteps_, 0.0}; }
    // When the lane action's edge seen in this step happened, on the
    // level's clock (nothing for an edge without a time of its own).
    std::optional<LevelMoment> edgeMoment(const char* action) const;
    // The moment `at` of the level's clock on the input events' clock (in
    // a fixed step): what a press at `at` is stamped with.
    double eventTimeOf(LevelMoment at) const;
    // How long ago an edge may have happened and still be judged then.
    static constexpr double MAX_EDGE_AGE = NOTE_VALIDITY_OFFSET;
    double linkStepsPerSecond() const override { return 1.0 / engine::SceneTree::PHYSICS_STEP; }
    // Whether a hit platform has still to give its grade (a hold under way).
    bool hasGradesToCome();

    void ready() override;
    void exitTree() override;
    void process(double delta) override;
    void physicsProcess(double delta) override;

protected:
    // Adds the scenery handed in by the director as the level's children,
    // the antagonist knowing the cat.
    void adoptScenery();
    // Whether the level clock may advance and spawn in this fixed step (the
    // tutorial holds it during its stops).
    virtual bool clockMayRun() const { return true; }
    // Whether a miss costs a life (the tutorial cannot be lost).
    virtual bool missesCostLives() const { return true; }

private:
    // The steps of the fixed-rate update, in their order.
    void laneInputStep();
    void trackStartAndEndStep(double delta);
    void clockAndSpawnStep(double delta);
    void missStep();
    // The developer shortcut: the director builds the test level.
    void goHome();
    // The pause key (Escape, a controller's Start) and the system's back
    // button do what the pause button would, while it can be pressed.
    void pauseKeyPressed();
    // In the pause menu and on the end screens a controller's d-pad or the
    // arrow keys move the focus between the buttons and A or Return
    // presses the focused one.
    void input(const engine::InputEvent& event) override;
    // The live accuracy label shows score / expiredNotes.
    void updateAccuracyLabel();
    static void setButtonDisabled(engine::Node* button, bool disabled);
    void hitPlatform(PlatformBase& platform, size_t index, std::optional<LevelMoment> at);
    // What every hit does, short or long: the note counted, the hit sound,
    // the streak (with its flash every ten) and the scenery's bounce.
    void countHit();
    void missPlatform(size_t index);
    void startTrack();
    // The effects of the event that starts or ends now (events.cpp).
    void startEventEffects();
    void endEventEffects();
    void fadeColorGrade(engine::Tween& tween, engine::Color from, engine::Color to);

    engine::NodeRef<engine::Node> background_;
    engine::NodeRef<engine::Node> antagonist_;
    std::unique_ptr<LevelEffects> effects_;
    std::unique_ptr<LevelClockSync> clockSync_;
    bool audioClockSync_ = true;
    // The level clock at which the track's start is heard, once it started.
    std::optional<double> trackStartClock_;
    // The clock the steps follow the music by: playtime while notes spawn,
    // and on past the last spawn until every platform has been judged.
    double syncClock_ = 0;
    // The focus went while the intro ran and has not come back.
    bool focusLostInIntro_ = false;
    bool trackStarted_ = false;
    bool spawnedAny_ = false;
    // Fixed steps run while not paused.
    int64_t runSteps_ = 0;
    // Long platforms hit whose hold has not been graded yet.
    std::vector<engine::NodeRef<PlatformBase>> holdsUnderWay_;
};

} // namespace tumblepaw
