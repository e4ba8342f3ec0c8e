// The director: its scenes, its boot and the levels it builds.

#include "classes/global/resource_loader.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/world_art.h"
#include "classes/global/world_table.h"
#include "classes/level_controller/level_controller.h"
#include "classes/my_music/my_music.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"
#include "engine/servers/sha256.h"

namespace tumblepaw {

ResourceLoader::ResourceLoader(std::string_view savePassphrase)
    : engine::Node(NODE_NAME), CYPHER(engine::sha256(savePassphrase)),
      SAVEFILE_PATH(engine::servers().storage.userPath(SAVEFILE_NAME)) {
    // The director's scene: the screen colour adjustment, which outlives the levels.
    screenAdjustment = addChild(std::make_unique<engine::ScreenAdjustment>());
    screenAdjustment->setName("ScreenAdjustment");
    // The picture starts where every fade leaves it.
    screenAdjustment->saturation = REST_SATURATION;
    screenAdjustment->brightness = REST_BRIGHTNESS;
    loadSceneTable();
}

void ResourceLoader::loadSceneTable() {
    const SceneTable& table = SceneTable::global();
    CLS_HITEMITTER = table.find("classes/oneshot_particles/HitEmitter");
    CLS_HITEMITTER_HELL = table.find("classes/oneshot_particles/HitEmitterHell");
    CLS_LEVEL_CONTROLLER = table.find("classes/level_controller/LevelController");
    CLS_TUTORIAL_CONTROLLER = table.find("classes/tutorial_controller/TutorialController");
    CLS_VANILLA_PLATFORM = table.find("classes/content_packs/vanilla/Platform");
    CLS_VANILLA_ANTAGONIST = table.find("classes/content_packs/vanilla/AntagonistVanilla");
    CLS_VANILLA_BACKGROUND = table.find("classes/content_packs/vanilla/BGVanilla");
    CLS_VANILLA_LONGPLATFORM = table.find("classes/content_packs/vanilla/LongPlatform");
    CLS_VANILLA_LEVELBUTTON = table.find("classes/content_packs/vanilla/LevelButton");
    CLS_HELL_PLATFORM = table.find("classes/content_packs/hell/Platform");
    CLS_HELL_ANTAGONIST = table.find("classes/content_packs/hell/AntagonistHell");
    CLS_HELL_BACKGROUND = table.find("classes/content_packs/hell/BGHell");
    CLS_HELL_LONGPLATFORM = table.find("classes/content_packs/hell/LongPlatform");
    CLS_HELL_LEVELBUTTON = table.find("classes/content_packs/hell/LevelButton");
}

pux::PUXVCSaves& ResourceLoader::saves() const {
    return *getNode<pux::PUXVCSaves>("/root/PUXVCSaves");
}

void ResourceLoader::ready() {
    engine::SceneTree* tree = getTree();
    engine::Node* root = tree->root();

    // Every input event is handled on its own, and neither a close request
    // nor the back button ends the game.
    engine::servers().input.setUseAccumulatedInput(false);
    tree->setQuitOnCloseRequest(false);
    tree->setQuitOnGoBack(false);

    tween = addChild(std::make_unique<engine::Tween>("Tween"));

    // The player's own songs are listed first: their record keys are
    // registered with the tracks' before the save file is read.
    MyMusic* music = findMyMusic(this);
    if (music != nullptr) {
        music->scan();
    }
    settingsStartUp();
    if (music != nullptr) {
        // Songs listed later (the list opened again, a file dropped) bring
        // their keys with them.
        music->listed.connect(this, [this] {
            if (const BeatmapParser* parser = findBeatmapParser(this)) {
                registerRecords(parser->music_ids);
            }
        });
        // Now that the save is read, a song found renamed takes its records.
        music->setRecordMover(
            [this](const std::string& fromId, const std::string& toId) { moveRecords(fromId, toId); });
    }

    advertisingService = root->addChild(std::make_unique<AdvertisingService>());

    // The main menu; built by its scene once that is registered.
    if (const PackedScene menu = SceneTable::global().find("classes/main_menu/MainMenu")) {
        mainMenu = root->addChildNode(menu.instantiate());
    }

    if (!saves().getBoolValue(SettingTable::AGE_CONSENT_ASKED, false)) {
        engine::logLine(engine::formatLine("%s: asking for data consent and age confirmation", {name()}));
        // Added after the menu, so it lies over it.
        if (const PackedScene consent = SceneTable::global().find("classes/consent_screen/ConsentScreen")) {
            root->addChildNode(consent.instantiate());
        }
    } else {
        engine::logLine(
            engine::formatLine("%s: data consent found, confirmed age is %s", {name(), ageText()}));
        applyLegalFrameworks();
    }

    // Every control of the group that exists now, the menu's and the consent
    // screen's included, takes the font of the language set above.
    if (auto* fonts = root->getNodeOrNull<PUXFontManager>(PUXFontManager::NODE_NAME)) {
        fonts->pushFontToGroup("pux-font");
    }
}

void ResourceLoader::applyLegalFrameworks() {
    AdvertisingService* service = advertisingService.get();
    if (service == nullptr) {
        return;
    }
    const double age = SettingTable::number(saves(), SettingTable::get(SettingTable::USER_AGE));
    const bool consent = saves().getBoolValue(SettingTable::DATA_CONSENT, false);
    // Always in this order, and always before the initialisation.
    service->setChildDirected(age < 13);
    service->setGdprConsent(age >= 16 && consent);
    service->setCcpaOptOut(!consent);
    service->initialize();
}

void ResourceLoader::createLevel(const std::string& contentPack, int mapNumber, int difficulty) {
    const BeatmapParser* parser = findBeatmapParser(this);
    // The developers' "test" pack is played in the home world's scenery.
    const World* world = contentPack == "test" ? &WorldTable::home() : WorldTable::find(contentPack);
    const std::vector<BeatmapParser::Beatmap>* collection = nullptr;
    if (parser != nullptr && world != nullptr) {
        collection = contentPack == "test" ? &parser->test_beatmaps : &(parser->*(world->beatmaps));
    }
    // The pack, track and difficulty may come from the command line: a
    // level that could not be built is reported and the current one stays.
    if (collection == nullptr || mapNumber < 0 || mapNumber >= static_cast<int>(collection->size()) ||
        difficulty < 0 || difficulty > 2) {
        engine::logError("ResourceLoader: no level " + contentPack + ":" + std::to_string(mapNumber) + ":" +
                         std::to_string(difficulty) + " to create");
        return;
    }
    if (!CLS_LEVEL_CONTROLLER) {
        engine::logError("ResourceLoader: the level scene is not registered");
        return;
    }
    // A song of the player's is read from its file when it is played.
    if (world->ownMusic) {
        if (MyMusic* music = findMyMusic(this)) {
            music->prepareAudio(static_cast<size_t>(mapNumber));
        }
    }

    // The caller may be the level being replaced (a restart from its pause
    // menu): it finishes its handler and leaves at the end of the frame.
    WorldArt::levelStarts(*world);
    retireCurrentLevel();
    std::unique_ptr<LevelController> level = CLS_LEVEL_CONTROLLER.instantiateAs<LevelController>();
    lvlController = level.get();

    level->scrollSpeed = SettingTable::number(saves(), SettingTable::get(SettingTable::SCROLL_SPEED));
    level->timingOffset =
        SettingTable::number(saves(), SettingTable::get(SettingTable::TIMING_OFFSET)) / 1000;
    level->beatmapNumber = mapNumber;
    level->beatmapDifficulty = difficulty;
    level->contentName = contentPack;

    level->beatmapCollection = collection;
    level->levelBackground = (this->*(world->background)).instantiate();
    level->levelAntagonist = (this->*(world->antagonist)).instantiate();
    level->levelPlatform = (this->*(world->platform)).factory();
    level->levelLongPlatform = (this->*(world->longPlatform)).factory();

    // The level's set-up runs during this addition and relies on every field above.
    getTree()->root()->addChild(std::move(level));
}

void ResourceLoader::retireCurrentLevel() {
    engine::Node* previous = lvlController.get();
    if (previous == nullptr) {
        return;
    }
    previous->queueFree();
    previous->setName(previous->name() + "_Leaving");
}

std::vector<std::string> ResourceLoader::trackIds() const {
    const BeatmapParser* parser = findBeatmapParser(this);
    if (parser == nullptr) {
        return {};
    }
    // World by world, in the table's order: the save's records follow it.
    std::vector<std::string> ids;
    for (const World& world : WorldTable::all()) {
        const std::vector<std::string>& own = parser->*(world.ids);
        ids.insert(ids.end(), own.begin(), own.end());
    }
    return ids;
}

ResourceLoader* findDirector(const engine::Node* anyNodeInTree) {
    engine::SceneTree* tree = anyNodeInTree != nullptr ? anyNodeInTree->getTree() : nullptr;
    return tree != nullptr ? tree->root()->getNodeOrNull<ResourceLoader>(ResourceLoader::NODE_NAME) : nullptr;
}

} // namespace tumblepaw
