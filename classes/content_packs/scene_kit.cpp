/*
 * Creates nodes directly under a parent. The new node travels in a unique_ptr into addChild, so
 * the parent owns it, and the fields are set through the pointer that comes back; callers get that
 * borrowed pointer for further changes.
 */
#include "classes/content_packs/scene_kit.h"

#include <memory>

namespace tumblepaw::scene_kit {

engine::Sprite* addSprite(engine::Node* parent, std::string name, std::string_view texture,
                          engine::Vector2 at) {
    auto* sprite = parent->addChild(std::make_unique<engine::Sprite>(std::move(name), texture));
    sprite->position = at;
    return sprite;
}

engine::Sprite* addPivoted(engine::Node* parent, std::string name, std::string_view texture,
                           engine::Vector2 at, engine::Vector2 pivot) {
    engine::Sprite* sprite = addSprite(parent, std::move(name), texture, at);
    sprite->centered = false;
    // With centring off the image hangs from its top-left corner, so an offset of minus the pivot
    // puts that image point on the node's origin: pivot {10, 40} gives {-10, -40}.
    sprite->offset = engine::Vector2{} - pivot;
    return sprite;
}

ParallaxElement* addParallax(engine::Node* parent, std::string name, std::string_view texture,
                             engine::Vector2 at, double impulse, ParallaxElement::Direction direction,
                             double timing) {
    auto* element = parent->addChild(std::make_unique<ParallaxElement>(std::move(name), texture));
    element->position = at;
    element->parallaxImpulse = impulse;
    element->direction = direction;
    element->parallaxTiming = timing;
    return element;
}

} // namespace tumblepaw::scene_kit
