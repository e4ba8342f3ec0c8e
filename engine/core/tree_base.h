#pragma once
// TreeBase: the part of a scene tree that the nodes themselves talk to. A
// node tells its tree when the shape below it changes (so the tree's cached
// tree order is rebuilt) and hands it the nodes to free at the end of the
// frame. The scene tree proper (engine/scene/scene_tree.h) derives from it;
// core knows that class only by name, so the node layer needs nothing of the
// layers that draw, play sound or read input.

#include "engine/core/node_ref.h"

#include <cstdint>
#include <vector>

namespace engine {

class Node;
class SceneTree;

class TreeBase {
public:
    TreeBase(const TreeBase&) = delete;
    TreeBase& operator=(const TreeBase&) = delete;

    // The scene tree this is the base of.
    SceneTree* sceneTree() const { return owner_; }

    // The nodes below changed their shape (added, removed, moved).
    void treeChanged() { ++shapeVersion_; }
    uint64_t shapeVersion() const { return shapeVersion_; }

    // Queues a node of this tree for freeing at the end of this tree's frame.
    void queueDeletion(Node* node) { deletions_.emplace_back(node); }

protected:
    explicit TreeBase(SceneTree* owner) : owner_(owner) {}
    ~TreeBase() = default;

    // The queued nodes, in the order they were queued; the queue is left empty.
    std::vector<NodeRef<Node>> takeDeletions() {
        std::vector<NodeRef<Node>> out;
        out.swap(deletions_);
        return out;
    }

private:
    SceneTree* const owner_;
    uint64_t shapeVersion_ = 1;
    std::vector<NodeRef<Node>> deletions_;
};

// Queues a node that is in no tree: it is freed at the end of the next frame
// of any tree, if it has a parent then (a parentless one stays with whoever
// owns it).
void queueFreeOutsideTree(Node* node);
// The nodes queued outside any tree, in order; the queue is left empty.
std::vector<NodeRef<Node>> takeNodesQueuedOutsideTrees();

} // namespace engine
