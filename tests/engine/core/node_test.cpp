/*
 * Checks the node tree: the order of its callbacks, path and pattern lookup, unique names, groups
 * and properties. Most tests build the same small scene, hang it under the tree's root and compare
 * a journal of callbacks, or look nodes up in it. The nodes write to the journal through a
 * reference, so tests declare it before the tree and it is destroyed after it. Adding a child
 * hands its ownership to the parent and gives back a raw pointer, which the tests use from then
 * on.
 */
#include "engine/core/node.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::SceneTree;

// Writes what the tree calls on it into a shared journal.
class Probe : public Node {
public:
    Probe(std::string name, std::vector<std::string>& journal) : Node(std::move(name)), journal_(journal) {}
    void enterTree() override { journal_.push_back("enter " + name()); }
    void ready() override { journal_.push_back("ready " + name()); }
    void exitTree() override { journal_.push_back("exit " + name()); }
    void process(double) override { journal_.push_back("process " + name()); }
    void physicsProcess(double) override { journal_.push_back("physics " + name()); }

private:
    // Held by reference, so the journal must outlive the probes. Sharing one list is what makes
    // the order between nodes visible.
    std::vector<std::string>& journal_;
};

// A little scene: A(B(C), D), built outside the tree.
std::unique_ptr<Probe> makeScene(std::vector<std::string>& journal) {
    auto a = std::make_unique<Probe>("A", journal);
    auto b = std::make_unique<Probe>("B", journal);
    // C is attached before B is moved into A, since b is empty after the move.
    b->addChild(std::make_unique<Probe>("C", journal));
    a->addChild(std::move(b));
    a->addChild(std::make_unique<Probe>("D", journal));
    return a;
}

TEST(Node, EnteringTheTreeRunsEnterParentsFirstThenReadyChildrenFirst) {
    std::vector<std::string> journal;
    SceneTree tree;
    auto scene = makeScene(journal);
    EXPECT_TRUE(journal.empty()) << "nothing runs outside a tree";
    tree.root()->addChild(std::move(scene));
    // Enter goes down the tree, so a node can count on its parent being in already. Ready comes
    // back up after the whole subtree has entered, so A is ready only after B, C and D.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "enter B", "enter C", "enter D", "ready C",
                                                 "ready B", "ready D", "ready A"}));
}

TEST(Node, ReadyRunsOnlyOnceAcrossReentering) {
    std::vector<std::string> journal;
    SceneTree tree;
    Node* a = tree.root()->addChild(makeScene(journal));
    // Removing hands ownership back, so the subtree stays alive in held and can be added again.
    std::unique_ptr<Node> held = tree.root()->removeChild(a);
    EXPECT_EQ(journal.back(), "exit A") << "children leave first, the parent last";
    journal.clear();
    tree.root()->addChild(std::move(held));
    // The same nodes enter again, but no ready lines follow, because their first entry used them
    // up. One-time setup belongs in ready, and work for each entry in enterTree.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "enter B", "enter C", "enter D"}));
}

TEST(Node, ProcessAndPhysicsRunInTreeOrder) {
    std::vector<std::string> journal;
    SceneTree tree;
    tree.root()->addChild(makeScene(journal));
    // Drops the enter and ready lines so that only the frame's callbacks are compared.
    journal.clear();
    // A frame of exactly one physics step gives one physics pass over the whole tree, then one
    // process pass. The passes are not interleaved node by node.
    tree.iterate(SceneTree::PHYSICS_STEP);
    EXPECT_EQ(journal, (std::vector<std::string>{"physics A", "physics B", "physics C", "physics D",
                                                 "process A", "process B", "process C", "process D"}));
}

TEST(Node, SwitchedOffProcessingIsSkipped) {
    std::vector<std::string> journal;
    SceneTree tree;
    Node* a = tree.root()->addChild(makeScene(journal));
    // The switch covers this node alone: C, below B, still gets its process call. Physics is a
    // separate switch, so B keeps that one.
    a->getNode("B")->setProcess(false);
    a->getNode("D")->setPhysicsProcess(false);
    journal.clear();
    tree.iterate(SceneTree::PHYSICS_STEP);
    EXPECT_EQ(journal, (std::vector<std::string>{"physics A", "physics B", "physics C", "process A",
                                                 "process C", "process D"}));
}

TEST(Node, MovedChildChangesTheOrder) {
    std::vector<std::string> journal;
    SceneTree tree;
    Node* a = tree.root()->addChild(makeScene(journal));
    // Puts D before B, so the tree order becomes A, D, B, C.
    a->moveChild(a->getNode("D"), 0);
    a->getNode("B")->setPhysicsProcess(false);
    a->getNode("B/C")->setPhysicsProcess(false);
    // Silences the process pass. With B and C also out of physics, only A and D are left to show
    // the new order.
    for (Node* n : {a, a->getNode("B"), a->getNode("B/C"), a->getNode("D")}) {
        n->setProcess(false);
    }
    journal.clear();
    tree.iterate(SceneTree::PHYSICS_STEP);
    EXPECT_EQ(journal, (std::vector<std::string>{"physics A", "physics D"}));
    EXPECT_EQ(a->getChild(0)->name(), "D");
}

TEST(Node, PathsResolveRelativeParentAndAbsolute) {
    std::vector<std::string> journal;
    SceneTree tree;
    Node* a = tree.root()->addChild(makeScene(journal));
    Node* c = a->getNode("B/C");
    struct Case {
        const Node* from;
        std::string path;
        std::string expectedName; // "" for none
    };
    // An absolute path starts with the root's own name, so /other/A finds nothing. A dot stays at
    // the node, two dots go to the parent, and going up from the root gives null.
    const Case cases[] = {
        {a, "B/C", "C"},     {a, "D", "D"},       {c, "..", "B"},          {c, "../..", "A"},
        {c, "../../D", "D"}, {c, ".", "C"},       {c, "/root/A/D", "D"},   {a, "/root", "root"},
        {a, "B/X", ""},      {a, "/other/A", ""}, {tree.root(), "..", ""}, {a, "./B/./C", "C"},
    };
    for (const Case& k : cases) {
        Node* found = k.from->getNodeOrNull(k.path);
        // An empty expected name stands for a failed lookup, which must return null rather than
        // stop the program.
        if (k.expectedName.empty()) {
            EXPECT_EQ(found, nullptr) << k.path;
        } else {
            // Stops the test here on null, since the next line reads through the pointer.
            ASSERT_NE(found, nullptr) << k.path;
            EXPECT_EQ(found->name(), k.expectedName) << k.path;
        }
    }
    EXPECT_EQ(c->getPath(), "/root/A/B/C");
}

TEST(Node, TypedLookupChecksTheType) {
    std::vector<std::string> journal;
    SceneTree tree;
    Node* a = tree.root()->addChild(makeScene(journal));
    tree.root()->addChild(std::make_unique<Node>("Plain"));
    EXPECT_NE(a->getNodeOrNull<Probe>("B"), nullptr);
    // The node exists but is a plain Node, so the typed lookup returns null just as for a missing
    // one.
    EXPECT_EQ(tree.root()->getNodeOrNull<Probe>("Plain"), nullptr);
    // The lookup without OrNull ends the program in both cases, with a message that tells a wrong
    // type from a missing node. Use it only where the node must exist.
    EXPECT_DEATH(tree.root()->getNode<Probe>("Plain"), "has another type");
    EXPECT_DEATH(tree.root()->getNode("Nowhere"), "no node at");
}

TEST(Node, AddingANodeThatHasAParentAsserts) {
    SceneTree tree;
    Node* child = tree.root()->addChild(std::make_unique<Node>("Child"));
    // The death test runs the statement in a separate process, so the second owner of the node
    // never exists in this one.
    EXPECT_DEATH(
        {
            // Smuggle the same node in twice, as a raw-pointer mix-up would.
            tree.root()->addChild(std::unique_ptr<Node>(child));
        },
        "already has a parent");
}

TEST(Node, SiblingNamesStayUnique) {
    SceneTree tree;
    Node* first = tree.root()->addChild(std::make_unique<Node>("Platform"));
    Node* second = tree.root()->addChild(std::make_unique<Node>("Platform"));
    Node* third = tree.root()->addChild(std::make_unique<Node>("Platform"));
    EXPECT_EQ(first->name(), "Platform");
    // The first node keeps the plain name and later ones get a number from 2 on. Lookup by path
    // relies on siblings having different names.
    EXPECT_EQ(second->name(), "Platform2");
    EXPECT_EQ(third->name(), "Platform3");
    third->setName("Platform2");
    // Renaming to a taken name gives the renamed node some other name, which is not fixed here.
    // The node that already had the name keeps it.
    EXPECT_NE(third->name(), "Platform2");
    EXPECT_EQ(tree.root()->getNode("Platform2"), second);
}

TEST(Node, FindNodeMatchesWildcardsInTreeOrder) {
    std::vector<std::string> journal;
    SceneTree tree;
    Node* a = tree.root()->addChild(makeScene(journal));
    a->getNode("B/C")->setName("BtnPlay");
    a->getNode("D")->setName("BtnPause");
    // Both new names match the pattern; BtnPlay wins because C comes before D in the tree.
    EXPECT_EQ(tree.root()->findNode("Btn*")->name(), "BtnPlay");
    EXPECT_EQ(tree.root()->findNode("BtnPa?se")->name(), "BtnPause");
    // With false only direct children are searched, so BtnPlay, which sits below B, is passed
    // over.
    EXPECT_EQ(a->findNode("Btn*", false)->name(), "BtnPause");
    EXPECT_EQ(tree.root()->findNode("Nothing*"), nullptr);
}

TEST(Node, GroupsListMembersInTreeOrder) {
    std::vector<std::string> journal;
    SceneTree tree;
    Node* a = tree.root()->addChild(makeScene(journal));
    // Joined in a different order from the tree's.
    for (const char* path : {"D", "B/C", ".", "B"}) {
        // The path "." makes A itself a member.
        a->getNode(path)->addToGroup("pux-font");
    }
    a->getNode("B")->addToGroup("pux-font"); // twice is once
    std::vector<std::string> names;
    for (Node* n : tree.getNodesInGroup("pux-font")) {
        names.push_back(n->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D"}));
    a->getNode("B")->removeFromGroup("pux-font");
    EXPECT_FALSE(a->getNode("B")->isInGroup("pux-font"));
    // The double join of B left a single entry, so one removal is enough and A, C and D remain.
    EXPECT_EQ(tree.getNodesInGroup("pux-font").size(), 3u);
    EXPECT_TRUE(tree.getNodesInGroup("nobody").empty());
}

TEST(Node, PropertiesWithComponentsGoThroughTheWholeValue) {
    // A node with one colour property, as a derived class would add it.
    class Tinted : public Node {
    public:
        engine::Color tint{1, 1, 1, 1};
        bool setProperty(std::string_view name, const engine::Value& v) override {
            // Only a whole colour is accepted here. Any other type falls through to the base
            // class, which refuses it.
            if (name == "tint" && std::holds_alternative<engine::Color>(v)) {
                tint = std::get<engine::Color>(v);
                return true;
            }
            // A name such as tint:a ends up here. The base class then reads the whole colour
            // through getProperty, changes one component and writes it back through setProperty,
            // so a derived class handles only whole values.
            return Node::setProperty(name, v);
        }
        std::optional<engine::Value> getProperty(std::string_view name) const override {
            if (name == "tint") {
                return tint;
            }
            return Node::getProperty(name);
        }
    };
    Tinted node;
    EXPECT_TRUE(node.setProperty("tint:a", 0.25));
    EXPECT_TRUE(node.setProperty("tint:g", 0.5));
    // Both writes show together, so the second kept the alpha set by the first. 0.25 and 0.5 are
    // exact as floats, which allows an exact comparison.
    EXPECT_EQ(node.tint, (engine::Color{1, 0.5f, 1, 0.25f}));
    EXPECT_EQ(std::get<double>(*node.getProperty("tint:a")), 0.25);
    // A component the colour lacks and a property nobody knows both return false instead of
    // stopping the program.
    EXPECT_FALSE(node.setProperty("tint:z", 1.0));
    EXPECT_FALSE(node.setProperty("missing:a", 1.0));
    EXPECT_FALSE(node.getProperty("missing").has_value());
}

} // namespace
