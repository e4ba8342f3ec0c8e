/*
 * Turns one SDL event at a time into engine events appended to the caller's list. translate()
 * stamps each event on the platform's clock and converts its coordinates, so setGeometry() and
 * setClock() need current values before it runs. Pointer motions may wait in pendingMotion_ to be
 * merged; everything else goes through a path that flushes them first, which keeps presses and
 * releases in order with the movement around them. The finger and trigger maps carry state from
 * one event to the next.
 */
#include "engine/backend/sdl/sdl_input.h"

#include "engine/core/screen_shape.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

std::string keyNameOf(SDL_Scancode scancode) {
    // SDL's scan code names are the engine's key names ("A", "Left",
    // "Home", "F11", "Escape", "Space", "Return").
    const char* name = SDL_GetScancodeName(scancode);
    // Building a std::string from a null pointer is undefined, so null becomes the empty name,
    // which translate() drops.
    return name != nullptr ? std::string(name) : std::string();
}

std::string padButtonName(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "PadA";
    case SDL_CONTROLLER_BUTTON_B:
        return "PadB";
    case SDL_CONTROLLER_BUTTON_X:
        return "PadX";
    case SDL_CONTROLLER_BUTTON_Y:
        return "PadY";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "PadBack";
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return "PadGuide";
    case SDL_CONTROLLER_BUTTON_START:
        return "PadStart";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return "PadLeftStick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return "PadRightStick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "PadLeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "PadRightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "PadDpadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "PadDpadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "PadDpadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "PadDpadRight";
    default:
        // A button not listed above gets an empty name, and translate() then emits nothing for it.
        return {};
    }
}

Vector2 viewportForWindow(int windowWidth, int windowHeight) {
    return viewportForScreen(windowWidth, windowHeight);
}

// Scales each axis by itself with no offset, so it serves for relative movement as well as for
// points. In a 540x960 window showing 1080x1920, (270, 480) becomes (540, 960). A window without
// width or height returns the input unscaled instead of dividing by zero.
Vector2 windowToViewport(Vector2 p, Vector2 windowSize, Vector2 viewportSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) {
        return p;
    }
    return {p.x * viewportSize.x / windowSize.x, p.y * viewportSize.y / windowSize.y};
}

void SdlInput::setGeometry(Vector2 windowSize, Vector2 viewportSize) {
    window_ = windowSize;
    viewport_ = viewportSize;
}

void SdlInput::setClock(double platformNow, uint32_t ticksNow) {
    clockNow_ = platformNow;
    ticksNow_ = ticksNow;
}

double SdlInput::eventTime(uint32_t timestamp) const {
    // Unsigned difference: right across the ticks' wrap-around too. An event
    // stamped after the ticks were read is taken as happening at that moment.
    const uint32_t ago = ticksNow_ - timestamp;
    // With ticksNow_ at 5 and a stamp of 0xFFFFFFFB, ago is 10 and the event lies 0.01 s back. A
    // stamp 3 ms ahead of ticksNow_ gives 0xFFFFFFFD, over half the range, so it counts as now.
    return ago > 0x7fffffffu ? clockNow_ : clockNow_ - double(ago) / 1000.0;
}

// Only a finger going down passes create; for other events an unknown finger yields -1 and the
// caller drops the event.
int SdlInput::fingerId(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) {
        return it->second;
    }
    if (!create) {
        return -1;
    }
    // The smallest id no finger holds, so ids stay small and are reused.
    int id = 1;
    // With ids 1 and 3 held, the next finger gets 2.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) {
        ++id;
    }
    fingers_[finger] = id;
    return id;
}

void SdlInput::queueMotion(InputEvent motion, std::vector<InputEvent>& out) {
    if (!accumulate_) {
        out.push_back(motion);
        return;
    }
    // A pointer keeps one waiting entry: the newest position and time replace the old ones while
    // relative movement adds up, so steps of 3 and 5 leave 8.
    for (InputEvent& pending : pendingMotion_) {
        if (pending.finger == motion.finger) {
            pending.position = motion.position;
            pending.relative += motion.relative;
            pending.time = motion.time;
            return;
        }
    }
    pendingMotion_.push_back(motion);
}

void SdlInput::forgetController(SDL_JoystickID controller, std::vector<InputEvent>& out) {
    for (auto it = triggers_.begin(); it != triggers_.end();) {
        if (it->first.first != controller) {
            ++it;
            continue;
        }
        // A trigger still held gets its key-up here, as no further axis event will come to release
        // it. Entries at rest are erased silently.
        if (it->second) {
            flush(out);
            out.push_back(InputEvent::keyUp(
                it->first.second == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "PadLeftTrigger" : "PadRightTrigger"));
        }
        it = triggers_.erase(it);
    }
}

void SdlInput::flush(std::vector<InputEvent>& out) {
    out.insert(out.end(), pendingMotion_.begin(), pendingMotion_.end());
    pendingMotion_.clear();
}

void SdlInput::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    // SDL reports the mouse in window coordinates but touches as fractions of the window from 0 to
    // 1, so touches are multiplied by the viewport directly: 0.5 across 1080 is 540.
    auto toViewport = [this](float x, float y) { return windowToViewport({x, y}, window_, viewport_); };
    auto fromTouch = [this](float nx, float ny) { return Vector2(nx * viewport_.x, ny * viewport_.y); };
    // Every SDL event starts with the same type and timestamp fields, so this is valid before the
    // type is known.
    const double when = eventTime(e.common.timestamp);
    // Anything but a motion keeps its place after the motions before it.
    auto ordered = [&](InputEvent ev) {
        flush(out);
        ev.time = when;
        out.push_back(std::move(ev));
    };
    switch (e.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const std::string name = padButtonName(e.cbutton.button);
        if (!name.empty()) {
            ordered(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::keyDown(name) : InputEvent::keyUp(name));
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const int axis = e.caxis.axis;
        if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            // Stick axes give no events.
            break;
        }
        constexpr int PULLED = SDL_JOYSTICK_AXIS_MAX / 2;
        constexpr int RELEASED = SDL_JOYSTICK_AXIS_MAX / 4;
        // A trigger seen for the first time is inserted as not held, so it must pass PULLED before
        // anything is emitted.
        bool& held = triggers_[{e.caxis.which, axis}];
        // The limits are 16383 and 8191. A reading of 20000 presses the key, 10000 keeps it down,
        // and 8000 lets it go.
        const bool now = held ? e.caxis.value > RELEASED : e.caxis.value > PULLED;
        if (now != held) {
            held = now;
            const std::string name =
                axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "PadLeftTrigger" : "PadRightTrigger";
            ordered(now ? InputEvent::keyDown(name) : InputEvent::keyUp(name));
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // The system back key becomes a single goBack on its first press; its repeats and its
        // release are swallowed, so it does not appear as an ordinary key.
        if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
                ordered(InputEvent::goBack());
            }
            break;
        }
        std::string name = keyNameOf(e.key.keysym.scancode);
        if (name.empty()) {
            break;
        }
        InputEvent ev = e.type == SDL_KEYDOWN ? InputEvent::keyDown(name) : InputEvent::keyUp(name);
        ev.echo = e.key.repeat != 0;
        ordered(std::move(ev));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
            break;
        }
        ordered(e.type == SDL_MOUSEBUTTONDOWN
                    ? InputEvent::pointerDown(toViewport(float(e.button.x), float(e.button.y)))
                    : InputEvent::pointerUp(toViewport(float(e.button.x), float(e.button.y))));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        {
            InputEvent motion =
                InputEvent::pointerMotion(toViewport(float(e.motion.x), float(e.motion.y)),
                                          toViewport(float(e.motion.xrel), float(e.motion.yrel)));
            // Motions bypass ordered(), so they are stamped here.
            motion.time = when;
            queueMotion(motion, out);
        }
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        int mx = 0, my = 0;
        // The position comes from SDL's current mouse state, so it is where the pointer is at
        // translation.
        SDL_GetMouseState(&mx, &my);
        // With a flipped direction SDL reports both axes negated; multiplying by -1 restores the
        // usual sign.
        float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        ordered(InputEvent::wheelScroll(toViewport(float(mx), float(my)),
                                        {dir * e.wheel.preciseX, dir * e.wheel.preciseY}));
        break;
    }
    case SDL_FINGERDOWN:
        ordered(
            InputEvent::pointerDown(fromTouch(e.tfinger.x, e.tfinger.y), fingerId(e.tfinger.fingerId, true)));
        break;
    case SDL_FINGERUP: {
        int id = fingerId(e.tfinger.fingerId, false);
        if (id < 0) {
            break;
        }
        ordered(InputEvent::pointerUp(fromTouch(e.tfinger.x, e.tfinger.y), id));
        // Erased only after the id has been used. ordered() has already flushed this finger's
        // motions, so a new finger reusing the id cannot merge into them.
        fingers_.erase(e.tfinger.fingerId);
        break;
    }
    case SDL_FINGERMOTION: {
        int id = fingerId(e.tfinger.fingerId, false);
        if (id < 0) {
            break;
        }
        InputEvent motion = InputEvent::pointerMotion(fromTouch(e.tfinger.x, e.tfinger.y),
                                                      fromTouch(e.tfinger.dx, e.tfinger.dy), id);
        motion.time = when;
        queueMotion(motion, out);
        break;
    }
    case SDL_QUIT:
        ordered(InputEvent::closeRequest());
        break;
    default:
        break;
    }
}

} // namespace engine
