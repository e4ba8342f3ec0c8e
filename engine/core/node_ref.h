#pragma once
// NodeRef<T>: a weak handle to a node that may be freed. It holds a
// generational id into the node registry, never a pointer, so once the node
// is freed get() reads nullptr instead of touching freed memory. Keep one
// wherever a node is remembered across frames (a cat's platform, a list of
// spawned platforms, tween targets).

#include <cstdint>
#include <type_traits>

namespace engine {

class Node;

namespace detail {

// Slot index and generation of a live node; generation 0 is "no node".
struct NodeHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const NodeHandle&) const = default;
};

NodeHandle registerNode(Node* node);
void unregisterNode(NodeHandle handle);
// The node behind a handle, or nullptr once it has been freed.
Node* lookupNode(NodeHandle handle);
NodeHandle handleOf(const Node* node);

// Counts the changes that can change what a path names: a node added to a
// parent, taken from one, renamed, or freed, anywhere. A lookup by path
// kept from when it last read the same count still holds.
inline uint64_t treeShapeChanges = 0;

} // namespace detail

template <class T> class NodeRef {
public:
    NodeRef() = default;
    NodeRef(std::nullptr_t) {}
    // Implicit, so a T* can be stored where a NodeRef<T> is kept.
    NodeRef(T* node) : handle_(node == nullptr ? detail::NodeHandle{} : detail::handleOf(node)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> NodeRef(const NodeRef<U>& other) : handle_(other.handle()) {}

    // The node, or nullptr when it has been freed (or was never set).
    T* get() const {
        Node* node = detail::lookupNode(handle_);
        return node == nullptr ? nullptr : static_cast<T*>(node);
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { handle_ = {}; }

    detail::NodeHandle handle() const { return handle_; }
    // Two handles are equal when they were taken from the same node, freed or not.
    template <class U> bool operator==(const NodeRef<U>& other) const { return handle_ == other.handle(); }

private:
    detail::NodeHandle handle_;
};

} // namespace engine
