#pragma once
// The controls demo (`tumblepaw --demo-controls`): one screen with every
// control kind, text in the game's five languages with outlines, sprites
// tinted, mirrored and turned, and the screen adjustment applied to the
// left half only (saturation 0 there) so grey and vivid sit side by side.
// Fonts come from the packaged data folder, falling back to the system's.

namespace engine {

class SceneTree;

void buildDemoControls(SceneTree& tree);

} // namespace engine
