#pragma once
// TouchButton: an on-screen button for fingers, drawn with a normal and a
// pressed image. It is down while at least one finger (or the mouse) that
// pressed it stays on the screen: the first such press emits `pressed` and
// the last release emits `released`. With an `action` name it also presses
// and releases that input action, so game code reads it like a key. A hidden
// or removed button lets its action go.

#include "engine/core/signal.h"
#include "engine/gui/control.h"
#include "engine/servers/input_server.h"

#include <set>
#include <string>

namespace engine {

class TouchButton : public Control {
public:
    TouchButton() : TouchButton("TouchButton") {}
    explicit TouchButton(std::string name);

    std::string_view kind() const override { return "TouchButton"; }

    Texture textureNormal;
    Texture texturePressed;
    // The input action pressed with the button (empty: none).
    std::string action;

    bool isPressed() const { return !fingers_.empty(); }
    int fingerCount() const { return static_cast<int>(fingers_.size()); }

    Signal<> pressed;
    Signal<> released;

    // Lets every finger go (emits `released` if it was down).
    void releaseAll();

    Vector2 getMinimumSize() const override;
    bool guiInput(const InputEvent& event) override;
    void pointerCancelled(int finger) override;
    void process(double delta) override;
    void exitTree() override;
    void drawControl(Canvas& canvas) override;

private:
    void press(int finger, double time);
    void release(int finger, double time = InputServer::UNTIMED);

    std::set<int> fingers_;
};

} // namespace engine
