/*
 * Checks signals: connecting and disconnecting handlers, the order they run in, and what happens
 * when an owner, a connection or the signal itself goes away. Handlers record their calls in local
 * counters or lists, which are compared after the emits. Connections may end by name, by owner,
 * through the owner's death or with a scoped handle.
 */
#include "engine/core/signal.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Error;
using engine::Node;
using engine::SceneTree;
using engine::Signal;

TEST(Signal, ConnectReportsErrorCodes) {
    Node owner;
    Signal<int> hit;
    EXPECT_EQ(hit.connect(
                  &owner, [](int) {}, "_Cat_Hit"),
              Error::OK);
    // The same owner and name count as a duplicate even though the lambda is a different one.
    EXPECT_EQ(hit.connect(
                  &owner, [](int) {}, "_Cat_Hit"),
              Error::ALREADY_CONNECTED);
    EXPECT_EQ(hit.connect(
                  &owner, [](int) {}, "_Cat_Other"),
              Error::OK);
    EXPECT_EQ(hit.connect(&owner, nullptr), Error::INVALID);
    // Unnamed handlers can always be added.
    EXPECT_EQ(hit.connect(&owner, [](int) {}), Error::OK);
    EXPECT_EQ(hit.connect(&owner, [](int) {}), Error::OK);
    // Two named and two unnamed handlers; the refused ones were not added.
    EXPECT_EQ(hit.connectionCount(), 4u);
    EXPECT_EQ(hit.disconnect(&owner, "_Cat_Hit"), Error::OK);
    EXPECT_EQ(hit.disconnect(&owner, "_Cat_Hit"), Error::DOES_NOT_EXIST);
    EXPECT_EQ(engine::errorCode(Error::OK), 0);
}

TEST(Signal, HandlersRunInConnectionOrderWithTheArguments) {
    Signal<int, std::string> s;
    std::vector<std::string> seen;
    s.connect(nullptr, [&](int n, std::string t) {
        seen.push_back(std::string("a").append(std::to_string(n)).append(t));
    });
    s.connect(nullptr, [&](int n, std::string t) {
        seen.push_back(std::string("b").append(std::to_string(n)).append(t));
    });
    s.emit(7, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(Signal, HandlersOfAFreedOwnerAreDropped) {
    SceneTree tree;
    Signal<> s;
    Node* owner = tree.root()->addChild(std::make_unique<Node>("Owner"));
    int calls = 0;
    s.connect(owner, [&] { ++calls; });
    s.emit();
    owner->queueFree();
    s.emit(); // queued, not yet freed: still called
    // The queued node is freed during this frame, and its connection goes with it.
    tree.iterate(0);
    s.emit();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s.connectionCount(), 0u);
}

TEST(Signal, EmitIsSafeWhenHandlersChangeTheConnections) {
    Signal<> s;
    Node a("A");
    Node b("B");
    std::vector<std::string> seen;
    s.connect(&a, [&] {
        seen.push_back("a");
        s.disconnectAll(&b); // b has not run yet this emit: it must not
        s.connect(nullptr, [&] { seen.push_back("late"); });
    });
    s.connect(&b, [&] { seen.push_back("b"); });
    s.emit();
    EXPECT_EQ(seen, (std::vector<std::string>{"a"})) << "a handler added during emit waits for the next one";
    seen.clear();
    s.emit();
    // The first handler adds another late handler on this emit too, but it waits again, so late
    // appears once.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "late"}));
}

TEST(Signal, HandlerMayDestroyTheSignalsObject) {
    struct Holder {
        Signal<> s;
    };
    auto holder = std::make_unique<Holder>();
    int after = 0;
    // This handler destroys the signal that is calling it, so the emit can't rely on the signal's
    // own storage afterwards.
    holder->s.connect(nullptr, [&] { holder.reset(); });
    holder->s.connect(nullptr, [&] { ++after; });
    holder->s.emit();
    EXPECT_EQ(holder, nullptr);
    // Unlike a handler disconnected during an emit, one whose signal is destroyed still gets its
    // call.
    EXPECT_EQ(after, 1) << "the emit that began runs to its end";
}

TEST(Signal, ScopedConnectionDisconnectsWhenItEnds) {
    Signal<int> s;
    int sum = 0;
    {
        engine::ScopedConnection c = s.connectScoped([&](int n) { sum += n; });
        s.emit(1);
        // The move passes the connection on: it neither ends nor doubles, so the sum goes from 1
        // to 3.
        engine::ScopedConnection moved = std::move(c);
        s.emit(2);
    }
    // The handle left its scope, so this 4 is not added.
    s.emit(4);
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(s.connectionCount(), 0u);
}

} // namespace
