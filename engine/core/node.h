#pragma once
// Node: the building block of the scene tree. A node has a name, owns its
// children, belongs to named groups and gets called by the tree:
//
//   enterTree()        when it (or an ancestor) joins the tree, parents first;
//   ready()            once, after its children are ready (children first);
//   physicsProcess(d)  every fixed step, d = 1/60 s, in tree order;
//   process(d)         every frame, in tree order;
//   input(event)       for every input event, deepest and last nodes first;
//   exitTree()         when it leaves the tree, children first.
//
// queueFree() frees the node at the end of the frame, so the handler that
// asked for it finishes first; keep a NodeRef, never a raw pointer, to a node
// that may be freed. Properties ("position", "modulate:a") are read and set
// by name for tweens and animations: a derived class handles its own names
// and passes the rest to its base. "name:component" is handled here for any
// vector or colour property.

#include "engine/core/assert.h"
#include "engine/core/node_ref.h"
#include "engine/core/signal.h"
#include "engine/core/tree_base.h"
#include "engine/core/value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class SceneTree;
struct InputEvent;

// A set of kinds as bits. The layers share them out upward: the bits below
// FIRST_FREE_KIND of a layer are its own, and the layer above starts at that
// bit (engine/scene/node_kinds.h, engine/gui/control.h).
using NodeKinds = uint16_t;

class Node {
public:
    Node();
    explicit Node(std::string name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    // Among siblings names are unique: a taken name gets a number appended
    // ("Platform", "Platform2", ...). An empty name becomes "Node".
    void setName(std::string name);

    // Adds a child at the end; when this node is in a tree the child enters
    // it (enterTree, then ready). Asserts when the child is null or already
    // has a parent. Returns the child.
    template <class T>
    requires std::is_base_of_v<Node, T> T* addChild(std::unique_ptr<T> child) {
        T* raw = child.get();
        addChildNode(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    Node* addChildNode(std::unique_ptr<Node> child);
    // Detaches a child (it leaves the tree) and hands it back; asserts when
    // `child` is not a child of this node.
    std::unique_ptr<Node> removeChild(Node* child);
    // Moves a child to another place in the child list (the drawing and
    // processing order); negative counts from the end.
    void moveChild(Node* child, int toIndex);

    // A copy, so it stays valid while children are added or removed.
    std::vector<Node*> getChildren() const;
    int getChildCount() const { return static_cast<int>(children_.size()); }
    Node* getChild(int index) const;
    // Position among its siblings, -1 without a parent.
    int getIndex() const;
    Node* getParent() const { return parent_; }
    SceneTree* getTree() const { return tree_ != nullptr ? tree_->sceneTree() : nullptr; }
    bool isInsideTree() const { return tree_ != nullptr; }
    bool isAncestorOf(const Node* node) const;
    // "/root/ResourceLoader/Level" inside a tree, the names from the top
    // ancestor otherwise.
    std::string getPath() const;

    // Resolves a path: "GameGUI/HPBar/Front" from this node, "." itself,
    // ".." the parent, "/root/ResourceLoader" from the tree's root. Returns
    // nullptr when nothing is there or the node is not a T.
    template <class T = Node> T* getNodeOrNull(std::string_view path) const {
        Node* node = resolvePath(path);
        if constexpr (std::is_same_v<T, Node>) {
            return node;
        } else {
            return dynamic_cast<T*>(node);
        }
    }
    // Like getNodeOrNull, but a missing node or a node of another type is a
    // programmer error and asserts.
    template <class T = Node> T* getNode(std::string_view path) const {
        Node* node = resolvePath(path);
        ENGINE_ASSERT(node != nullptr, "getNode: no node at \"" + std::string(path) + "\" from " + getPath());
        if constexpr (std::is_same_v<T, Node>) {
            return node;
        } else {
            T* typed = dynamic_cast<T*>(node);
            ENGINE_ASSERT(typed != nullptr, "getNode: node at \"" + std::string(path) + "\" from " +
                                                getPath() + " has another type");
            return typed;
        }
    }
    bool hasNode(std::string_view path) const { return resolvePath(path) != nullptr; }
    // The first descendant, in tree order, whose name matches `mask` ("*"
    // any run of characters, "?" one character); only children when not
    // recursive.
    Node* findNode(std::string_view mask, bool recursive = true) const;

    // Groups are remembered by the node; the tree lists members in tree order.
    void addToGroup(std::string group);
    void removeFromGroup(std::string_view group);
    bool isInGroup(std::string_view group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    // Called when the node joins a tree, before its children join.
    virtual void enterTree() {}
    // Called once, the first time the node has joined a tree, after all its
    // children have had theirs.
    virtual void ready() {}
    // Called when the node leaves the tree, after its children.
    virtual void exitTree() {}
    // Called every frame with the frame's time in seconds (scaled by the
    // tree's timeScale), when processing is on (the default).
    virtual void process(double delta) { (void)delta; }
    // Called every fixed step with exactly 1/60 s, when physics processing
    // is on (the default).
    virtual void physicsProcess(double delta) { (void)delta; }
    // Called for every input event while the node is in the tree; call
    // getTree()->setInputAsHandled() to stop the event going further.
    virtual void input(const InputEvent& event) { (void)event; }

    void setProcess(bool on) { processing_ = on; }
    bool isProcessing() const { return processing_; }
    void setPhysicsProcess(bool on) { physicsProcessing_ = on; }
    bool isPhysicsProcessing() const { return physicsProcessing_; }
    void setProcessInput(bool on) { processingInput_ = on; }
    bool isProcessingInput() const { return processingInput_; }
    bool isReady() const { return ready_; }

    // Frees the node (and its children) at the end of the frame. A node
    // outside any tree is freed at the end of the next frame of any tree if
    // it has a parent; a parentless one stays with whoever owns it.
    void queueFree();
    bool isQueuedForDeletion() const { return queuedForDeletion_; }

    // A weak handle to this node, typed as T (asserts when it is no T).
    template <class T = Node> NodeRef<T> ref() {
        if constexpr (std::is_same_v<T, Node>) {
            return NodeRef<Node>(this);
        } else {
            T* typed = dynamic_cast<T*>(this);
            ENGINE_ASSERT(typed != nullptr, "Node::ref: " + name_ + " has another type");
            return NodeRef<T>(typed);
        }
    }

    // Sets a property by name; false when there is no such property or the
    // value has the wrong kind. Derived classes handle their names and call
    // the base for the rest.
    virtual bool setProperty(std::string_view name, const Value& value);
    virtual std::optional<Value> getProperty(std::string_view name) const;

    // Emitted as the node is about to leave the tree (before exitTree).
    Signal<> treeExiting;

    detail::NodeHandle handle() const { return handle_; }

    // What a node is, for walks that ask every node of every frame (drawing,
    // theme lookups) and must not pay for a dynamic_cast. Core owns only the
    // mask; each layer above takes bits for its own kinds (see NodeKinds).
    bool hasKind(NodeKinds kind) const { return (kinds_ & kind) != 0; }

protected:
    // Called by the constructors of the classes that are of a kind.
    void addKind(NodeKinds kind) { kinds_ = static_cast<NodeKinds>(kinds_ | kind); }

private:
    friend class SceneTree;

    Node* resolvePath(std::string_view path) const;
    std::string uniqueChildName(std::string_view wanted, const Node* except) const;
    void propagateEnterTree(TreeBase* tree);
    void propagateReady();
    void propagateExitTree();

    std::string name_;
    Node* parent_ = nullptr;
    TreeBase* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::string> groups_;
    detail::NodeHandle handle_;
    bool processing_ = true;
    bool physicsProcessing_ = true;
    bool processingInput_ = true;
    bool ready_ = false;
    bool queuedForDeletion_ = false;
    NodeKinds kinds_ = 0;
};

} // namespace engine
