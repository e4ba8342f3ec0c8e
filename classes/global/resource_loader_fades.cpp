// The director's screen fades: they run on its own tween and act on the
// screen colour adjustment it owns, so a fade started during a level runs to
// its end even when the level is left meanwhile.
//
// Both fades drive saturation. Two interpolations of one property on one
// tween would fight (and when the newer one ended the older would snap the
// picture back to its own curve), so the newest fade takes saturation over
// from the running one: a miss always reads as grey at once, even in the
// middle of a streak flash. Brightness belongs to the brighten fade alone
// and runs on to its rest value.

#include "classes/global/resource_loader.h"

namespace tumblepaw {

namespace {

constexpr double BRIGHTEN_TIME = 1.0;
constexpr double BRIGHTEN_SATURATION = 1.3;
constexpr double BRIGHTEN_BRIGHTNESS = 1.05;
constexpr double MONO_TIME = 0.5;

} // namespace

void ResourceLoader::brightenFade() {
    if (tween == nullptr || screenAdjustment == nullptr) {
        return;
    }
    tween->remove(screenAdjustment, "saturation");
    tween->remove(screenAdjustment, "brightness");
    tween->interpolateProperty(screenAdjustment, "saturation", BRIGHTEN_SATURATION, REST_SATURATION,
                               BRIGHTEN_TIME, engine::Trans::LINEAR, engine::Ease::IN_OUT);
    tween->interpolateProperty(screenAdjustment, "brightness", BRIGHTEN_BRIGHTNESS, REST_BRIGHTNESS,
                               BRIGHTEN_TIME, engine::Trans::LINEAR, engine::Ease::IN_OUT);
    tween->start();
}

void ResourceLoader::monoFade(double from) {
    if (tween == nullptr || screenAdjustment == nullptr) {
        return;
    }
    tween->remove(screenAdjustment, "saturation");
    tween->interpolateProperty(screenAdjustment, "saturation", from, REST_SATURATION, MONO_TIME,
                               engine::Trans::LINEAR, engine::Ease::IN_OUT);
    tween->start();
}

} // namespace tumblepaw
