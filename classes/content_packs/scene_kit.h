#pragma once
// Small helpers the scenery's scene builders share: sprites placed by their
// centre or by a pivot inside the image, and parallax elements.

#include "classes/parallax_element/parallax_element.h"
#include "engine/core/math.h"
#include "engine/scene/sprite.h"

#include <string>
#include <string_view>

namespace tumblepaw::scene_kit {

// A sprite centred on `at`.
engine::Sprite* addSprite(engine::Node* parent, std::string name, std::string_view texture,
                          engine::Vector2 at);

// A sprite whose image point `pivot` sits on `at`; rotations and scales turn
// about that point.
engine::Sprite* addPivoted(engine::Node* parent, std::string name, std::string_view texture,
                           engine::Vector2 at, engine::Vector2 pivot);

// A parallax element centred on `at` that bounces `impulse` (before the
// multiplier) over `timing` seconds.
ParallaxElement* addParallax(engine::Node* parent, std::string name, std::string_view texture,
                             engine::Vector2 at, double impulse, ParallaxElement::Direction direction,
                             double timing);

} // namespace tumblepaw::scene_kit
