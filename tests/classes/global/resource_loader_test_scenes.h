#pragma once
// Stand-ins for the main menu and the consent screen in the game's scene
// table while a test boots the director, so the boot is tested on its own;
// the real scenes are put back afterwards. Each stand-in is a plain node
// named for its scene, in the "pux-font" group.

#include "classes/global/scene_table.h"

#include <memory>
#include <string>
#include <vector>

class BootScenes {
public:
    BootScenes() {
        for (const char* name : NAMES) {
            saved_.push_back(tumblepaw::SceneTable::global().find(name));
            tumblepaw::SceneTable::global().add(name, [name] {
                auto node = std::make_unique<engine::Node>(
                    std::string(name).substr(std::string(name).rfind('/') + 1));
                node->addToGroup("pux-font");
                return node;
            });
        }
    }
    ~BootScenes() {
        for (size_t i = 0; i < std::size(NAMES); ++i) {
            tumblepaw::SceneTable::global().add(NAMES[i], saved_[i].factory());
        }
    }

private:
    static constexpr const char* NAMES[] = {"classes/main_menu/MainMenu",
                                            "classes/consent_screen/ConsentScreen"};
    std::vector<tumblepaw::PackedScene> saved_;
};
