#pragma once
// Signal<Args...>: a typed list of handlers called by emit().
//
// A connection may name an owner node: once the owner is freed its handlers
// are dropped (they are never called on freed memory). A connection may
// also carry a key (the handler's name, "_WinTimer_Timeout"); connecting the
// same owner and key twice is refused with Error::ALREADY_CONNECTED, which is
// what the game prints. emit() is safe when handlers connect, disconnect or
// free nodes while it runs: it calls the handlers connected when it began,
// skipping those disconnected since.

#include "engine/core/error.h"
#include "engine/core/node_ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Disconnects its handler when destroyed (for listeners that are not nodes).
class ScopedConnection {
public:
    ScopedConnection() = default;
    explicit ScopedConnection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : disconnect_(std::exchange(o.disconnect_, nullptr)) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            disconnect();
            disconnect_ = std::exchange(o.disconnect_, nullptr);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { disconnect(); }

    void disconnect() {
        if (disconnect_) {
            std::exchange(disconnect_, nullptr)();
        }
    }

private:
    std::function<void()> disconnect_;
};

template <class... Args> class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    // A signal belongs to one object; copying it would copy its listeners.
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // `owner` may be nullptr (the handler lives as long as the signal).
    // Returns INVALID for an empty handler, ALREADY_CONNECTED when `key` is
    // not empty and this owner already has a handler under it.
    Error connect(Node* owner, Handler handler, std::string key = {}) {
        if (!handler) {
            return Error::INVALID;
        }
        State& s = state();
        prune(s);
        if (!key.empty() && findSlot(s, owner, key) != nullptr) {
            return Error::ALREADY_CONNECTED;
        }
        auto slot = std::make_shared<Slot>();
        slot->id = s.nextId++;
        slot->hasOwner = owner != nullptr;
        slot->owner = owner;
        slot->key = std::move(key);
        slot->handler = std::move(handler);
        s.slots.push_back(std::move(slot));
        return Error::OK;
    }

    // A connection without an owner that ends with the returned object.
    [[nodiscard]] ScopedConnection connectScoped(Handler handler) {
        State& s = state();
        auto slot = std::make_shared<Slot>();
        slot->id = s.nextId++;
        slot->handler = std::move(handler);
        std::weak_ptr<Slot> weak = slot;
        s.slots.push_back(std::move(slot));
        return ScopedConnection([weak] {
            if (auto locked = weak.lock()) {
                locked->connected = false;
            }
        });
    }

    // Disconnects the owner's handler under `key`; DOES_NOT_EXIST if none.
    Error disconnect(Node* owner, std::string_view key) {
        if (!state_) {
            return Error::DOES_NOT_EXIST;
        }
        Slot* slot = findSlot(*state_, owner, key);
        if (slot == nullptr) {
            return Error::DOES_NOT_EXIST;
        }
        slot->connected = false;
        return Error::OK;
    }
    bool isConnected(Node* owner, std::string_view key) const {
        return state_ && findSlot(*state_, owner, key) != nullptr;
    }
    // Every handler whose owner is `owner`.
    void disconnectAll(Node* owner) {
        if (!state_) {
            return;
        }
        detail::NodeHandle h = owner == nullptr ? detail::NodeHandle{} : detail::handleOf(owner);
        for (auto& slot : state_->slots) {
            if (slot->hasOwner && slot->owner.handle() == h) {
                slot->connected = false;
            }
        }
    }
    void disconnectAll() {
        if (!state_) {
            return;
        }
        for (auto& slot : state_->slots) {
            slot->connected = false;
        }
    }
    // Handlers that would run on the next emit.
    size_t connectionCount() const {
        size_t n = 0;
        if (state_) {
            for (const auto& slot : state_->slots) {
                n += isLive(*slot) ? 1 : 0;
            }
        }
        return n;
    }

    void emit(Args... args) {
        if (!state_ || state_->slots.empty()) {
            return;
        }
        // Hold the state and a snapshot of the slots: a handler may destroy
        // this signal's object or change its connections.
        std::shared_ptr<State> keep = state_;
        std::vector<std::shared_ptr<Slot>> snapshot = keep->slots;
        ++keep->emitting;
        for (const auto& slot : snapshot) {
            if (isLive(*slot)) {
                slot->handler(args...);
            }
        }
        --keep->emitting;
        prune(*keep);
    }

private:
    struct Slot {
        uint64_t id = 0;
        bool hasOwner = false;
        NodeRef<Node> owner;
        std::string key;
        Handler handler;
        bool connected = true;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        uint64_t nextId = 1;
        int emitting = 0;
    };

    static bool isLive(const Slot& slot) {
        return slot.connected && (!slot.hasOwner || slot.owner.get() != nullptr);
    }

    static Slot* findSlot(const State& s, Node* owner, std::string_view key) {
        detail::NodeHandle h = owner == nullptr ? detail::NodeHandle{} : detail::handleOf(owner);
        for (const auto& slot : s.slots) {
            if (isLive(*slot) && slot->key == key && slot->hasOwner == (owner != nullptr) &&
                slot->owner.handle() == h) {
                return slot.get();
            }
        }
        return nullptr;
    }

    static void prune(State& s) {
        if (s.emitting > 0) {
            return;
        }
        std::erase_if(s.slots, [](const std::shared_ptr<Slot>& slot) { return !isLive(*slot); });
    }

    // Created on the first connection: most nodes' signals never get one.
    State& state() {
        if (!state_) {
            state_ = std::make_shared<State>();
        }
        return *state_;
    }

    std::shared_ptr<State> state_;
};

} // namespace engine
