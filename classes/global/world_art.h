#pragma once
// WorldArt: a world's level art (its scenery, platforms and antagonist, an
// atlas page and a full-screen sky of tens of megabytes) is on the GPU only
// while it may be drawn. It is decoded and uploaded ahead, in idle time,
// when the player picks the world, so that the first frame of its level
// finds it ready; when a level starts, the art of the worlds in another
// look is let go. Menus draw none of it, so nothing waits for it on the way
// back; picking the other world makes its art ready again.

namespace tumblepaw {

struct World;

class WorldArt {
public:
    // Has the world's art made ready ahead of its first drawing.
    static void prefetch(const World& world);
    // A level of `world` starts: its art is made ready, and that of every
    // world that does not share it is let go.
    static void levelStarts(const World& world);
};

} // namespace tumblepaw
