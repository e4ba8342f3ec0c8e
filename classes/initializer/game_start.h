#pragma once
// How the game starts in a scene tree: the global service nodes that exist
// before any scene (the beatmap library, the save store), then the splash.
// What the command line asks for after the boot (a level to play, the
// tutorial, autoplay) rides along and is acted on once the director exists.

#include <optional>
#include <string>

namespace engine {
class SceneTree;
}

namespace tumblepaw {

struct GameStart {
    struct Play {
        std::string pack;
        int track = 0;
        int difficulty = 0;
    };
    // Created through the director's createLevel right after its boot.
    std::optional<Play> play;
    // Created through createTutorial right after the boot (when no level is asked).
    bool tutorial = false;
    // Every level is played by the autoplay input source.
    bool autoplay = false;
};

void startGame(engine::SceneTree& tree, const GameStart& start);

} // namespace tumblepaw
