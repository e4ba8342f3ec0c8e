#include "classes/initializer/game_start.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/input_bindings.h"
#include "classes/global/resource_loader.h"
#include "classes/initializer/initializer_scene.h"
#include "classes/level_controller/autoplay.h"
#include "classes/my_music/music_folder.h"
#include "classes/my_music/my_music.h"
#include "classes/my_music/song_charting.h"
#include "engine/core/log.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <algorithm>

namespace tumblepaw {

void startGame(engine::SceneTree& tree, const GameStart& start) {
    engine::Node* root = tree.root();
    registerInputBindings(engine::servers().input);
    if (root->getNodeOrNull("BeatmapParser") == nullptr) {
        root->addChild(std::make_unique<BeatmapParser>());
    }
    if (root->getNodeOrNull("PUXVCSaves") == nullptr) {
        root->addChild(std::make_unique<pux::PUXVCSaves>());
    }
    if (root->getNodeOrNull(PUXFontManager::NODE_NAME) == nullptr) {
        root->addChild(std::make_unique<PUXFontManager>());
    }
    if (root->getNodeOrNull(MyMusic::NODE_NAME) == nullptr) {
        auto music = std::make_unique<MyMusic>(songCharter());
        music->setFolder(engine::servers().storage.userPath(MusicFolder::NAME));
        root->addChild(std::move(music));
    }
    if (start.autoplay) {
        root->addChild(std::make_unique<Autoplay>());
    }
    std::unique_ptr<Initializer> splash = buildInitializerScene();
    std::optional<GameStart::Play> play = start.play;
    bool tutorial = start.tutorial;
    splash->afterHandOver = [play, tutorial](ResourceLoader& director) {
        if (!play && !tutorial) {
            return;
        }
        // A song of the player's is charted first when it has no chart yet;
        // one that cannot be played leaves the game on its menu.
        if (MyMusic* music = findMyMusic(&director);
            music != nullptr && play && play->pack == MyMusic::WORLD_ID) {
            const auto index = static_cast<size_t>(std::max(0, play->track));
            music->chartNow(index);
            if (index >= music->songs().size() || music->songs()[index].state != MyMusic::State::READY) {
                engine::logError("tumblepaw: My music has no playable song " + std::to_string(play->track));
                return;
            }
        }
        // As Play does: the menu steps aside with its music paused.
        if (auto* menu = dynamic_cast<engine::Node2D*>(director.mainMenu.get())) {
            menu->hide();
            if (auto* music = menu->getNodeOrNull<engine::AudioStreamPlayer>("BGMusic")) {
                music->setStreamPaused(true);
            }
        }
        // A first launch asks for consent over the menu; a level started from
        // the command line is a developer's shortcut past both, so the
        // question waits, unanswered, for the next ordinary start.
        if (auto* consent =
                dynamic_cast<engine::Node2D*>(director.getTree()->root()->getNodeOrNull("ConsentScreen"))) {
            consent->hide();
        }
        if (play) {
            director.createLevel(play->pack, play->track, play->difficulty);
        } else {
            director.createTutorial();
        }
    };
    root->addChild(std::move(splash));
}

} // namespace tumblepaw
