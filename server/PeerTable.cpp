/*
 * Keeps a count of open and waiting connections per peer, plus a total, all under one mutex. Admit
 * counts a connection in both, SetWaiting moves it out of or back into waiting, and Release must
 * be told which state it ended in, or the peer's waiting count drifts.
 */
#include "PeerTable.h"

namespace bakery {

bool PeerTable::Admit(const std::string& peer) {
    std::lock_guard lock(mutex_);
    if (open_ >= limits_.connections) return false;
    Counts& counts = peers_[peer];
    if (counts.open >= limits_.peerConnections || counts.waiting >= limits_.peerWaiting) {
        // The lookup above creates an entry for a new peer; a refusal must not leave it behind
        // empty.
        if (counts.open == 0) peers_.erase(peer);
        return false;
    }
    ++counts.open;
    ++counts.waiting;
    ++open_;
    return true;
}

void PeerTable::SetWaiting(const std::string& peer, bool waiting) {
    std::lock_guard lock(mutex_);
    Counts& counts = peers_[peer];
    if (waiting) ++counts.waiting;
    else if (counts.waiting > 0) --counts.waiting;
}

void PeerTable::Release(const std::string& peer, bool waiting) {
    std::lock_guard lock(mutex_);
    auto found = peers_.find(peer);
    if (found == peers_.end()) return;
    if (waiting && found->second.waiting > 0) --found->second.waiting;
    if (found->second.open > 0) --found->second.open;
    if (open_ > 0) --open_;
    if (found->second.open == 0) peers_.erase(found);
}

std::size_t PeerTable::Open() const {
    std::lock_guard lock(mutex_);
    return open_;
}

} // namespace bakery
