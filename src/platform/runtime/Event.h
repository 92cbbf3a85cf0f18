#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bakery {

// Handle to one listener of one event. Disconnecting twice, or after the event
// itself is gone, does nothing. A default-constructed Connection is empty.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<bool> alive) : alive_(std::move(alive)) {}
    void Disconnect() {
        if (auto a = alive_.lock()) *a = false;
        alive_.reset();
    }
    bool Connected() const {
        auto a = alive_.lock();
        return a && *a;
    }

private:
    std::weak_ptr<bool> alive_;
};

// Owns its connection: the listener goes away with the owner (a component's member).
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::exchange(o.c_, {});
        }
        return *this;
    }
    ScopedConnection& operator=(Connection c) {
        c_.Disconnect();
        c_ = std::move(c);
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { c_.Disconnect(); }
    void Disconnect() { c_.Disconnect(); }
    bool Connected() const { return c_.Connected(); }

private:
    Connection c_;
};

// A list of listeners called synchronously, in the order they were added.
// Listeners added while the event is being raised are first called by the next
// raise; listeners removed during a raise are not called once removed.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Add(Listener fn) {
        if (depth_ == 0) Compact();
        auto alive = std::make_shared<bool>(true);
        entries_.push_back({std::move(fn), alive});
        return Connection(alive);
    }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        ++depth_;
        // Index loop: entries added during the raise land past `end` and wait for the next one.
        const size_t end = entries_.size();
        for (size_t i = 0; i < end; ++i) {
            if (!*entries_[i].alive) continue;
            // Copy so a listener that disconnects itself does not destroy the callable it runs in.
            auto alive = entries_[i].alive;
            Listener fn = entries_[i].fn;
            fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& e : entries_) n += *e.alive;
        return n;
    }
    bool HasListeners() const { return ListenerCount() > 0; }

    void Clear() {
        for (auto& e : entries_) *e.alive = false;
        if (depth_ == 0) entries_.clear();
    }

private:
    struct Entry {
        Listener fn;
        std::shared_ptr<bool> alive;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !*e.alive; });
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
};

} // namespace bakery
