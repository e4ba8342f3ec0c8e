#pragma once
// The consent screen's scene, registered as "classes/consent_screen/ConsentScreen":
// a dim backdrop over the whole viewport holding the cream card "Panel"
// (title, legal text, age caption, slider and label, confirm button), the
// hidden full-screen "InputBlocker" and the "FadeTween", every control bound
// to the screen's handlers.
//
// The age slider runs from 1 to 100 in whole years and starts at 12: a
// player who confirms without telling their age is treated as a child, the
// careful default for the privacy flags.

#include "classes/consent_screen/consent_screen.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* CONSENT_SCREEN_SCENE = "classes/consent_screen/ConsentScreen";

inline constexpr double AGE_SLIDER_MIN = 1;
inline constexpr double AGE_SLIDER_MAX = 100;
inline constexpr double AGE_SLIDER_INITIAL = 12;

std::unique_ptr<ConsentScreen> buildConsentScreenScene();

} // namespace tumblepaw
