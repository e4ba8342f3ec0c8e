#pragma once
// Ghosts: the friendly ghosts a track event brings into a vanilla level
// (scene "classes/content_packs/vanilla/ghosts", root "Ghosts"). They float
// around the antagonist, drawn for the 948 px design width and centred on
// the screen when they arrive; the event fades them in and out through the
// root's opacity, which starts at 0.

#include "engine/scene/node2d.h"

namespace tumblepaw {

class Ghosts : public engine::Node2D {
public:
    static constexpr float DESIGN_WIDTH = 948;

    Ghosts() : engine::Node2D("Ghosts") {}

    void ready() override;
};

} // namespace tumblepaw
