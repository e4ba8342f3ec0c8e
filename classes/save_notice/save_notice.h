#pragma once
// SaveNotice: a small plate on the menus and the end screens saying that the
// player's progress cannot be saved (a full disk, a save folder that cannot
// be written). It shows while the director's last save failed and hides as
// soon as a save works again. It takes no touches, so it never stands in the
// way of the screen it lies on: the game goes on as before, only the player
// knows.

#include "engine/gui/panel.h"

namespace tumblepaw {

class SaveNotice : public engine::Panel {
public:
    static constexpr const char* NODE_NAME = "SaveNotice";
    static constexpr const char* TRANSLATION_CODE = "SAVE_FAILING";

    // A plate `width` wide whose text takes the language's font of size
    // `fontPreset` ("UI_SM"); hidden until a save fails.
    SaveNotice(float width, const char* fontPreset);

    void process(double delta) override;
};

} // namespace tumblepaw
