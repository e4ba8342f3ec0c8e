#pragma once
// Scene templates of the game by name. A scene is a name and a function that
// builds a fresh node tree; the director keeps the ones the game makes over
// and over (`CLS_...`) and others look theirs up here.
//
// Names are the scene's folder and scene name, "classes/content_packs/vanilla/Platform".
// Scenes are added in registerGameScenes (scene_table.cpp), one line per
// scene, so every template is linked into the program and known before the
// director is created.

#include "engine/core/node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tumblepaw {

class PackedScene {
public:
    using Factory = std::function<std::unique_ptr<engine::Node>()>;

    PackedScene() = default;
    PackedScene(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    const Factory& factory() const { return factory_; }
    // False for a scene that was never registered.
    explicit operator bool() const { return static_cast<bool>(factory_); }

    // A new node tree, not yet in any scene tree; nullptr for an empty scene.
    std::unique_ptr<engine::Node> instantiate() const { return factory_ ? factory_() : nullptr; }

    // The same, for a scene whose root is of type T. A scene of another type
    // is a programmer error.
    template <class T> std::unique_ptr<T> instantiateAs() const {
        std::unique_ptr<engine::Node> node = instantiate();
        if (node == nullptr) {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(node.get());
        ENGINE_ASSERT(typed != nullptr, "scene " + name_ + " does not build the asked node type");
        node.release();
        return std::unique_ptr<T>(typed);
    }

private:
    std::string name_;
    Factory factory_;
};

class SceneTable {
public:
    // The game's table, filled by registerGameScenes on first use.
    static SceneTable& global();

    // Adds or replaces a scene.
    void add(std::string name, PackedScene::Factory factory);
    // The scene of that name, or an empty one.
    PackedScene find(std::string_view name) const;
    bool contains(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

private:
    std::map<std::string, PackedScene, std::less<>> scenes_;
};

// Adds every scene of the game to `table`.
void registerGameScenes(SceneTable& table);

} // namespace tumblepaw
