#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bakery {

// Non-owning handle to one listener of one event. Disconnecting twice, or after
// the event itself is gone, does nothing. A default-constructed Connection is empty.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<bool> flag) : flag_(std::move(flag)) {}
    void Disconnect() {
        if (auto f = flag_.lock()) *f = false;
        flag_.reset();
    }
    bool Connected() const {
        auto f = flag_.lock();
        return f && *f;
    }

private:
    std::weak_ptr<bool> flag_;
};

// Owns its connection: the listener goes away with the owner (a component's member),
// so a component can never be called after it is destroyed.
class ScopedConnection {
public:
    ScopedConnection() = default;
    explicit ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::exchange(o.c_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { c_.Disconnect(); }
    void Disconnect() { c_.Disconnect(); }
    bool Connected() const { return c_.Connected(); }
    // Gives up ownership: the listener then stays until disconnected by hand.
    Connection Release() { return std::exchange(c_, {}); }

private:
    Connection c_;
};

// A list of listeners called synchronously, in the order they were added.
// Listeners added while the event is being raised are first called by the next
// raise; listeners removed during a raise are not called once removed. A listener
// may disconnect itself, or add and remove others, while it runs.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The listener stays while the returned connection lives.
    [[nodiscard]] ScopedConnection Add(Listener fn) { return ScopedConnection(AddUnowned(std::move(fn))); }

    // For listeners whose lifetime is tied to the event's own owner by other means;
    // the caller must disconnect before anything the listener touches is gone.
    Connection AddUnowned(Listener fn) {
        if (depth_ == 0) Compact();
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        // The handle watches the flag inside the shared entry: one allocation per listener.
        std::shared_ptr<bool> flag(entry, &entry->connected);
        entries_.push_back(std::move(entry));
        return Connection(flag);
    }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        ++depth_;
        // Index loop: entries added during the raise land past `end` and wait for the
        // next one. Entries are only marked while a raise runs, never freed, so the
        // pointer stays valid even when the listener disconnects itself or the
        // vector grows.
        const size_t end = entries_.size();
        bool sawRemoved = false;
        for (size_t i = 0; i < end; ++i) {
            Entry* e = entries_[i].get();
            if (e->connected) e->fn(args...);
            else sawRemoved = true;
        }
        if (--depth_ == 0 && (sawRemoved || cleared_)) Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e->connected;
        return n;
    }
    bool HasListeners() const { return ListenerCount() > 0; }

    void Clear() {
        for (auto& e : entries_) e->connected = false;
        if (depth_ == 0) entries_.clear();
        else cleared_ = true;
    }

private:
    struct Entry {
        Listener fn;
        bool connected = true;
    };
    void Compact() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->connected; });
        cleared_ = false;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    int depth_ = 0;
    bool cleared_ = false;
};

} // namespace bakery
