/*
 * Keeps the scene tree: parents own their children through unique_ptr, and a registry of slots
 * lets weak handles find live nodes. The Node constructor takes a slot and the destructor gives it
 * back, so a handle resolves for the node's lifetime. Adding a child links it first, then sends
 * enterTree down the subtree and ready back up; removing runs the exit pass before unlinking.
 * Adding, removing, renaming and freeing bump treeShapeChanges, which tells holders of cached path
 * lookups to look again.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace detail {

namespace {

// One registry entry. The generation outlives the node, so a reused slot can be told from its
// earlier occupant; it starts at 1 because 0 means "no node".
struct Slot {
    Node* node = nullptr;
    uint32_t generation = 1;
};

// Slot 0 is never used, so a zero handle is always empty.
std::vector<Slot>& slots() {
    static std::vector<Slot> s(1);
    return s;
}
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> f;
    return f;
}

} // namespace

NodeHandle registerNode(Node* node) {
    auto& s = slots();
    uint32_t index;
    // The slot freed last is reused first, with the generation unregisterNode left there. The
    // first node of all gets index 1, generation 1.
    if (!freeSlots().empty()) {
        index = freeSlots().back();
        freeSlots().pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].node = node;
    return {index, s[index].generation};
}

void unregisterNode(NodeHandle handle) {
    ++treeShapeChanges;
    auto& s = slots();
    // A stale or empty handle changes no slot, so unregistering twice can't put one index on the
    // free list twice.
    if (handle.index == 0 || handle.index >= s.size() || s[handle.index].generation != handle.generation) {
        return;
    }
    s[handle.index].node = nullptr;
    // A new generation makes every handle to the old node read empty.
    ++s[handle.index].generation;
    // After wrapping past the largest uint32_t, skip 0, which lookupNode treats as empty.
    if (s[handle.index].generation == 0) {
        s[handle.index].generation = 1;
    }
    freeSlots().push_back(handle.index);
}

Node* lookupNode(NodeHandle handle) {
    auto& s = slots();
    if (handle.generation == 0 || handle.index >= s.size()) {
        return nullptr;
    }
    const Slot& slot = s[handle.index];
    return slot.generation == handle.generation ? slot.node : nullptr;
}

NodeHandle handleOf(const Node* node) {
    return node->handle();
}

} // namespace detail

namespace {

// Matches "*" (any run) and "?" (one character).
bool wildcardMatch(std::string_view mask, std::string_view text) {
    size_t m = 0, t = 0, starM = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == text[t])) {
            ++m;
            ++t;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starT = t;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // With the text used up, leftover stars match the empty run; anything else left in the mask
    // fails.
    while (m < mask.size() && mask[m] == '*') {
        ++m;
    }
    return m == mask.size();
}

} // namespace

Node::Node() : Node(std::string("Node")) {}

Node::Node(std::string name) : name_(name.empty() ? "Node" : std::move(name)) {
    handle_ = detail::registerNode(this);
}

Node::~Node() {
    // Children go first, newest first, while this node is still whole.
    while (!children_.empty()) {
        children_.pop_back();
    }
    // Unregistered after the children are gone, so their destructors can still reach this node
    // through a handle.
    detail::unregisterNode(handle_);
}

void Node::setName(std::string name) {
    if (name.empty()) {
        name = "Node";
    }
    // Passing this as the exception lets a node keep its own name without gaining a number.
    name_ = parent_ != nullptr ? parent_->uniqueChildName(name, this) : std::move(name);
    ++detail::treeShapeChanges;
}

// Returns the wanted name if free, else the first free number from 2 up. With "Platform" and
// "Platform2" present, "Platform" gives "Platform3", while "Platform2" gives "Platform22", since
// the number is appended to the whole name. `except` is left out of the comparison.
std::string Node::uniqueChildName(std::string_view wanted, const Node* except) const {
    bool taken = false;
    for (const auto& c : children_) {
        if (c.get() != except && c->name_ == wanted) {
            taken = true;
            break;
        }
    }
    if (!taken) {
        return std::string(wanted);
    }
    // Levels add hundreds of same-named platforms: look the numbers up in a
    // set rather than rescanning the children for every candidate.
    std::unordered_set<std::string_view> names;
    names.reserve(children_.size());
    for (const auto& c : children_) {
        if (c.get() != except) {
            names.insert(c->name_);
        }
    }
    std::string candidate;
    for (size_t n = 2;; ++n) {
        candidate = std::string(wanted) + std::to_string(n);
        if (names.find(candidate) == names.end()) {
            return candidate;
        }
    }
}

Node* Node::addChildNode(std::unique_ptr<Node> child) {
    ENGINE_ASSERT(child != nullptr, "addChild: null child added to " + name_);
    ENGINE_ASSERT(child->parent_ == nullptr, "addChild: " + child->name_ + " already has a parent");
    // isAncestorOf doesn't count a node as its own ancestor, so adding a node to itself needs the
    // separate test.
    ENGINE_ASSERT(child.get() != this && !child->isAncestorOf(this),
                  "addChild: " + child->name_ + " would become its own ancestor");
    Node* raw = child.get();
    // Name, parent and list entry are set before any handler runs, so enterTree already sees the
    // final path.
    raw->name_ = uniqueChildName(raw->name_, nullptr);
    raw->parent_ = this;
    children_.push_back(std::move(child));
    ++detail::treeShapeChanges;
    if (tree_ != nullptr) {
        tree_->treeChanged();
        raw->propagateEnterTree(tree_);
        // The child may have been removed again by its own enterTree.
        if (raw->tree_ != nullptr) {
            raw->propagateReady();
        }
    }
    return raw;
}

std::unique_ptr<Node> Node::removeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    ENGINE_ASSERT(it != children_.end(), "removeChild: node is not a child of " + name_);
    // The exit pass runs while the child is still linked, so its handlers can use getParent and
    // getPath.
    if (child->tree_ != nullptr) {
        child->propagateExitTree();
    }
    // exitTree handlers may have reordered the children: look again.
    it = std::find_if(children_.begin(), children_.end(),
                      [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    std::unique_ptr<Node> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    ++detail::treeShapeChanges;
    if (tree_ != nullptr) {
        tree_->treeChanged();
    }
    return out;
}

void Node::moveChild(Node* child, int toIndex) {
    int from = child->getIndex();
    ENGINE_ASSERT(child->parent_ == this && from >= 0, "moveChild: node is not a child of " + name_);
    int count = getChildCount();
    if (toIndex < 0) {
        toIndex += count;
    }
    // toIndex is the final position, because the child is taken out before it is inserted. Moving
    // A to 2 in A B C D gives B C A D. With four children, -1 becomes 3 and -9 becomes -5, then 0.
    toIndex = std::clamp(toIndex, 0, count - 1);
    std::unique_ptr<Node> held = std::move(children_[from]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + toIndex, std::move(held));
    if (tree_ != nullptr) {
        tree_->treeChanged();
    }
}

std::vector<Node*> Node::getChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) {
        out.push_back(c.get());
    }
    return out;
}

Node* Node::getChild(int index) const {
    // With three children, -1 gives the last one, and -4 is still negative after the shift, so it
    // gives nullptr.
    if (index < 0) {
        index += getChildCount();
    }
    if (index < 0 || index >= getChildCount()) {
        return nullptr;
    }
    return children_[index].get();
}

int Node::getIndex() const {
    if (parent_ == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i) {
        if (parent_->children_[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node != nullptr ? node->parent_ : nullptr; p != nullptr; p = p->parent_) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

std::string Node::getPath() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        chain.push_back(n);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += '/';
        path += (*it)->name_;
    }
    return path;
}

// Walks one name at a time from this node or, for a leading slash, from the top ancestor. Empty
// parts are skipped, so "A//B" equals "A/B" and an empty path gives this node.
Node* Node::resolvePath(std::string_view path) const {
    const Node* at = this;
    if (!path.empty() && path.front() == '/') {
        // Absolute: the first name must be the top node's ("root").
        while (at->parent_ != nullptr) {
            at = at->parent_;
        }
        path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        if (first != at->name_) {
            return nullptr;
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            at = at->parent_;
        } else {
            const Node* next = nullptr;
            for (const auto& c : at->children_) {
                if (c->name_ == part) {
                    next = c.get();
                    break;
                }
            }
            at = next;
        }
        // Checked after each step, since the next part would dereference `at`. Going ".." above
        // the top ends here too.
        if (at == nullptr) {
            return nullptr;
        }
    }
    return const_cast<Node*>(at);
}

Node* Node::findNode(std::string_view mask, bool recursive) const {
    // Depth first: a child's whole subtree is searched before its next sibling, and this node
    // itself is not tested.
    for (const auto& c : children_) {
        if (wildcardMatch(mask, c->name_)) {
            return c.get();
        }
        if (recursive) {
            if (Node* found = c->findNode(mask, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

void Node::addToGroup(std::string group) {
    if (!isInGroup(group)) {
        groups_.push_back(std::move(group));
    }
}

void Node::removeFromGroup(std::string_view group) {
    std::erase_if(groups_, [group](const std::string& g) { return g == group; });
}

bool Node::isInGroup(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::queueFree() {
    if (queuedForDeletion_) {
        return;
    }
    // Set before queueing, so repeated calls queue the node only once.
    queuedForDeletion_ = true;
    if (tree_ != nullptr) {
        tree_->queueDeletion(this);
    } else {
        queueFreeOutsideTree(this);
    }
}

void Node::propagateEnterTree(TreeBase* tree) {
    // Set before enterTree, so the handler can use the tree and children it adds enter at once.
    // The loop then skips those, and it goes by index because handlers may grow the vector and
    // invalidate iterators.
    tree_ = tree;
    enterTree();
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->tree_ == nullptr) {
            children_[i]->propagateEnterTree(tree);
        }
    }
}

void Node::propagateReady() {
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i].get();
        if (c->tree_ != nullptr) {
            c->propagateReady();
        }
    }
    // ready_ stays set when the node leaves, so coming back does not call ready again. The tree is
    // checked after the children because one of their handlers may have taken this node out.
    if (!ready_ && tree_ != nullptr) {
        ready_ = true;
        ready();
    }
}

// treeExiting goes out parent first, exitTree children first, last child first. For P with
// children A and B, exitTree runs on B, A, P.
void Node::propagateExitTree() {
    treeExiting.emit();
    for (size_t i = children_.size(); i > 0; --i) {
        // Handlers may shrink the list during the walk, so the index is checked again.
        if (i - 1 < children_.size() && children_[i - 1]->tree_ != nullptr) {
            children_[i - 1]->propagateExitTree();
        }
    }
    exitTree();
    // Cleared last, so exitTree can still use the tree.
    tree_ = nullptr;
}

bool Node::setProperty(std::string_view name, const Value& value) {
    size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    // For "position:x" this reads the whole "position" through the virtual getProperty, changes x
    // in the local copy and writes it back through the virtual setProperty. A failed step returns
    // before anything is written. A name without a colon ends here with false, which stops the
    // recursion.
    std::optional<Value> whole = getProperty(name.substr(0, colon));
    std::optional<double> part = valueAsDouble(value);
    if (!whole || !part || !setValueComponent(*whole, name.substr(colon + 1), *part)) {
        return false;
    }
    return setProperty(name.substr(0, colon), *whole);
}

std::optional<Value> Node::getProperty(std::string_view name) const {
    size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<Value> whole = getProperty(name.substr(0, colon));
    if (!whole) {
        return std::nullopt;
    }
    std::optional<double> part = valueComponent(*whole, name.substr(colon + 1));
    if (!part) {
        return std::nullopt;
    }
    return Value(*part);
}

} // namespace engine
