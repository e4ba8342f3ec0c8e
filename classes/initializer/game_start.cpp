#include "classes/initializer/game_start.h"

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/initializer/initializer_scene.h"
#include "classes/level_controller/autoplay.h"
#include "engine/core/scene_tree.h"

namespace tumblepaw {

void startGame(engine::SceneTree& tree, const GameStart& start) {
    engine::Node* root = tree.root();
    if (root->getNodeOrNull("BeatmapParser") == nullptr) {
        root->addChild(std::make_unique<BeatmapParser>());
    }
    if (root->getNodeOrNull("PUXVCSaves") == nullptr) {
        root->addChild(std::make_unique<pux::PUXVCSaves>());
    }
    if (start.autoplay) {
        root->addChild(std::make_unique<Autoplay>());
    }
    std::unique_ptr<Initializer> splash = makeInitializerScene();
    std::optional<GameStart::Play> play = start.play;
    bool tutorial = start.tutorial;
    splash->afterHandOver = [play, tutorial](ResourceLoader& director) {
        if (play) {
            director.createLevel(play->pack, play->track, play->difficulty);
        } else if (tutorial) {
            // TODO(tutorial): the director's createTutorial, once the tutorial is written.
        }
    };
    root->addChild(std::move(splash));
}

} // namespace tumblepaw
