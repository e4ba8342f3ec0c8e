#pragma once
// The game director, the root's child "ResourceLoader": it boots the game
// (input and quit settings, the saved settings, the advertising service, the
// main menu, the consent screen or the privacy flags, the fonts), then builds
// the levels on request. It keeps the scene templates the game instantiates
// over and over, hosts the save file and the volume settings, and owns the
// screen colour adjustment, which outlives every level.
//
// The save file is encrypted with a key derived from a pass phrase that is a
// build setting; neither is ever written to the save file or the log.

#include "classes/global/advertising_service.h"
#include "classes/global/scene_table.h"
#include "classes/global/setting_table.h"

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "engine/core/node.h"
#include "engine/core/node_ref.h"
#include "engine/core/tween.h"
#include "engine/scene/screen_adjustment.h"
#include "engine/servers/encrypted_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tumblepaw {

class ResourceLoader : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "ResourceLoader";
    static constexpr const char* SAVEFILE_NAME = "tumblepaw_data.save";
    // Where an unreadable save file is kept before a new one replaces it.
    static constexpr const char* SAVEFILE_BACKUP_NAME = "tumblepaw_data.save.bak";
    // The span of the volume settings: 1 plays at 0 dB, near 0 at nearly -15 dB.
    static constexpr double VOLUME_RANGE_DB = 15.0;

    enum class VolumeKind { MUSIC, EFFECTS };

    // The save key comes from the build's pass phrase.
    ResourceLoader();
    // For tests that need a save written under another pass phrase.
    explicit ResourceLoader(std::string_view savePassphrase);

    // The boot, in its fixed order.
    void ready() override;

    // ---- Levels -----------------------------------------------------------
    // Replaces the current level by a new rhythm level of `contentPack`
    // ("vanilla", "hell" or the developers' "test"), track index `mapNumber`
    // from 0, difficulty 0 to 2.
    void createLevel(const std::string& contentPack, int mapNumber, int difficulty);
    // Replaces the current level by the tutorial: the library's tutorial
    // beatmap at difficulty 0 in the vanilla scenery (resource_loader_tutorial.cpp).
    void createTutorial();
    // Sets the advertising service's privacy flags from the save and asks it
    // to initialise.
    void applyLegalFrameworks();

    // ---- Screen fades (resource_loader_fades.cpp) -------------------------
    // The colour adjustment the picture rests at between effects.
    static constexpr double REST_SATURATION = 1.05;
    static constexpr double REST_BRIGHTNESS = 0.95;
    // Every tenth hit of a streak: the picture flashes vivid and bright and
    // settles back over 1 s. It takes saturation over from a fade still
    // running.
    void brightenFade();
    // Every miss: the picture turns grey (saturation `from`) at once and
    // recovers over 0.5 s, taking saturation over from a fade still running;
    // brightness is left to the fade that set it.
    void monoFade(double from = 0.0);
    // The softer grey of a miss with the calm effects on: the colour dims
    // without draining away.
    static constexpr double CALM_MONO_SATURATION = 0.6;

    // ---- Save file and settings ------------------------------------------
    // Language, entries, the save file, the saved language, a save, volumes.
    void settingsStartUp();
    void _fillVCSEntries();
    // The decrypted save text, or empty text when there is none or it cannot
    // be read.
    std::string readSavefile();
    // Writes the file; the first write that fails prints one line, and so
    // does the first one that works again after failures.
    void writeSavefile(std::string_view data);
    // Whether the last write of the save file failed: the player's progress
    // then lasts only until the game closes, and the menus say so.
    bool saveFailing() const { return saveState_ == SaveState::FAILING; }
    // The store's stamped text written to the save file.
    void saveNow();
    // 0 mutes the bus and keeps its volume; anything else unmutes it at
    // volumeDb(fraction). Fractions are taken within 0..1.
    void applyBusVolume(std::string_view bus, double fraction);
    // A volume slider moved: store, apply, save.
    void volumeChange(VolumeKind kind, double fraction);
    // A settings slider of any screen moved: the value is stored, a volume
    // is applied to its bus at once, and the save is written.
    void storeSetting(const StoredSetting& setting, double value);

    // The supported locale the system's code maps to.
    static std::string normaliseLocale(std::string_view code);
    static double volumeDb(double fraction);
    // Whether a saved locale reads as a locale code at all.
    static bool isLocaleCode(std::string_view code);

    const std::filesystem::path& savefilePath() const { return SAVEFILE_PATH; }
    // The global save store at the root.
    pux::PUXVCSaves& saves() const;
    // The record keys of every track, vanilla then hell, in the order they
    // are registered.
    static std::vector<std::string> recordKeys(const std::vector<std::string>& trackIds);
    // Registers the record keys of tracks that have none yet (the player's
    // songs, listed after the boot) and gives them their defaults, keeping
    // every other live value.
    void registerRecords(const std::vector<std::string>& trackIds);
    // The record keys of the player's own songs that a save text holds. They
    // are registered before the load even when the song is not in the music
    // folder now, so a song taken out for a while keeps its records.
    static std::vector<std::string> ownSongRecordKeys(std::string_view saveText);
    // A song's records under a new id (the song renamed): each record the
    // new id has none of is taken from the old one, and the old one's are
    // cleared, so a different song given the old name later starts with
    // none. The save is written when anything moved.
    void moveRecords(const std::string& fromId, const std::string& toId);

    // The decrypted save text of a user folder, for --dump-save: nothing when
    // there is no save file or it does not decrypt with the build's key.
    static std::optional<std::string> dumpSavefile(const std::filesystem::path& userDir);

    // ---- Scenes kept for the whole run -----------------------------------
    PackedScene CLS_HITEMITTER;
    PackedScene CLS_HITEMITTER_HELL;
    PackedScene CLS_LEVEL_CONTROLLER;
    PackedScene CLS_TUTORIAL_CONTROLLER;
    PackedScene CLS_VANILLA_PLATFORM;
    PackedScene CLS_VANILLA_ANTAGONIST;
    PackedScene CLS_VANILLA_BACKGROUND;
    PackedScene CLS_VANILLA_LONGPLATFORM;
    PackedScene CLS_VANILLA_LEVELBUTTON;
    PackedScene CLS_HELL_PLATFORM;
    PackedScene CLS_HELL_ANTAGONIST;
    PackedScene CLS_HELL_BACKGROUND;
    PackedScene CLS_HELL_LONGPLATFORM;
    PackedScene CLS_HELL_LEVELBUTTON;

    // ---- Nodes the director holds ------------------------------------------
    engine::NodeRef<engine::Node> mainMenu;
    // The level or tutorial that exists now; the level's return to the menu
    // resets it.
    engine::NodeRef<engine::Node> lvlController;
    engine::NodeRef<AdvertisingService> advertisingService;
    // The director's own tween (the screen fades run on it); a child for the
    // whole run.
    engine::Tween* tween = nullptr;
    // The screen colour adjustment; a child for the whole run.
    engine::ScreenAdjustment* screenAdjustment = nullptr;

private:
    // Queues the level or tutorial held now for freeing at the end of the
    // frame and renames it, so that its replacement, added to the root in the
    // same frame, keeps the scene's own name (and its log lines with it).
    void retireCurrentLevel();

    void loadSceneTable();
    // The ids of the content packs' tracks, vanilla then hell.
    std::vector<std::string> trackIds() const;
    // Moves an unreadable save file aside so the next save does not destroy it.
    void keepUnreadableSavefileAside();
    // The saved age as the log shows it.
    std::string ageText() const;

    enum class SaveState { WORKING, FAILING };

    engine::EncryptionKey CYPHER{};
    std::filesystem::path SAVEFILE_PATH;
    SaveState saveState_ = SaveState::WORKING;
};

// The director at the root of `node`'s tree, or nullptr.
ResourceLoader* findDirector(const engine::Node* anyNodeInTree);

} // namespace tumblepaw
