#pragma once
// LevelButton: one track's button in the level list. It is a translatable
// button (ControlProps) with a caption label child, `Label`, that shows the
// track's artist and name on two lines. The list sets its fields before it
// enters the tree; when it is created it connects `level_selected` to the
// main menu's _LevelList_LvlSelected, and a press emits it with the pack
// and the track number (from 1).

#include "classes/control_props/control_props.h"
#include "engine/core/signal.h"

#include <memory>
#include <string>

namespace tumblepaw {

// What tells the two packs' level buttons apart.
struct LevelButtonLook {
    const char* normalTexture = "";
    const char* pressedTexture = "";
    // The caption's colour.
    engine::Color captionColor;
    // The number badge's face and figure.
    engine::Color badgeColor;
    engine::Color badgeTextColor;
};

class LevelButton : public TranslatableButton {
public:
    LevelButton() : TranslatableButton("LevelButton") {}
    explicit LevelButton(std::string name) : TranslatableButton(std::move(name)) {}

    // The track's number in its pack, counted from 1.
    int levelnum = 0;
    // "vanilla" or "hell".
    std::string content;
    std::string artist;
    std::string track_name;

    // (content pack, track number from 1)
    engine::Signal<std::string, int> level_selected;

    // The translatable control's steps, then the caption, then the signal.
    void ready() override;
    // Bound to the button's press.
    void _onPressed();

    // The caption label (nullptr when the scene has none).
    engine::Label* caption() const;
    // Whether ready() could connect level_selected to the menu.
    bool isConnected() const { return connected_; }

    // A level button scene of that look: the button with its nine-patch
    // faces, its `Label` caption, and the press bound to _onPressed.
    static std::unique_ptr<LevelButton> build(const LevelButtonLook& look);

    static constexpr float HEIGHT = 184;

private:
    bool connected_ = false;
};

} // namespace tumblepaw
