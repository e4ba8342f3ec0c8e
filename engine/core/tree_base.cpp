#include "engine/core/tree_base.h"

namespace engine {

namespace {

// Nodes queued for freeing while in no tree. A tree's own queue takes the
// nodes queued inside it; these have no tree to wait for, so whichever tree
// ends a frame first frees them.
std::vector<NodeRef<Node>>& outsideQueue() {
    static std::vector<NodeRef<Node>> queue;
    return queue;
}

} // namespace

void queueFreeOutsideTree(Node* node) {
    outsideQueue().emplace_back(node);
}

std::vector<NodeRef<Node>> takeNodesQueuedOutsideTrees() {
    std::vector<NodeRef<Node>> out;
    out.swap(outsideQueue());
    return out;
}

} // namespace engine
