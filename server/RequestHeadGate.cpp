/*
 * Takes connections from the listening socket and hands one on only when the head of its request
 * has arrived. Accept runs the loop: it polls the listener and the held sockets, lets Check peek
 * at those with data, and lets TakeNew add newcomers to held_. Check acts on the verdict of Judge
 * and leaves a connection held, moves it to ready_ or ends it; Accept returns the front of ready_.
 * mutex_ guards the limits and both queues and is released while poll sleeps.
 */
#include "RequestHeadGate.h"

#include "RequestLog.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace bakery {

RequestHeadGate& RequestHeadGate::Instance() {
    static RequestHeadGate gate;
    return gate;
}

void RequestHeadGate::SetLimits(const Limits& limits) {
    std::lock_guard lock(mutex_);
    limits_ = limits;
}

RequestHeadGate::Limits RequestHeadGate::GetLimits() const {
    std::lock_guard lock(mutex_);
    return limits_;
}

RequestHeadGate::Verdict RequestHeadGate::Judge(const char* bytes, std::size_t size, bool atEnd,
                                                const Limits& limits) {
    if (!limits.plainHttp) return size > 0 ? Verdict::Ready : atEnd ? Verdict::Closed : Verdict::Waiting;
    std::string_view text(bytes, size);
    const std::size_t firstEnd = text.find('\n');
    // With no LF yet all the bytes count as the request line, so an endless one is refused before
    // it ends.
    if ((firstEnd == std::string_view::npos ? size : firstEnd) > limits.requestLineBytes) return Verdict::TooLong;
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        // An empty line (CRLF or a bare LF) ends the head.
        const bool empty = (i >= 1 && text[i - 1] == '\n') || (i >= 2 && text[i - 1] == '\r' && text[i - 2] == '\n');
        if (empty) return i + 1 > limits.headBytes ? Verdict::TooLarge : Verdict::Ready;
        if (++lines > limits.headLines) return Verdict::TooLarge;
    }
    // A full head of exactly headBytes passes above; one without its end at that size can only
    // grow past the limit.
    if (size >= limits.headBytes) return Verdict::TooLarge;
    return atEnd ? Verdict::Closed : Verdict::Waiting;
}

void RequestHeadGate::Refuse(int fd, const char* statusLine) {
    // One try without waiting: a client that does not read gets only the close.
    std::string answer = std::string("HTTP/1.1 ") + statusLine + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    (void)::send(fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    ::close(fd);
}

void RequestHeadGate::TakeNew(int listener) {
    // At most 64 a round, so a rush of newcomers cannot keep the held connections from their
    // check.
    for (int i = 0; i < 64; ++i) {
        // The listener blocks: take another only while the queue has one.
        pollfd more{listener, POLLIN, 0};
        if (i > 0 && (::poll(&more, 1, 0) != 1 || !(more.revents & POLLIN))) return;
        Held held{};
        held.length = sizeof held.address;
        held.fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&held.address), &held.length, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (held.fd < 0) return;
        // The worker reads with blocking calls and its own time-outs.
        ::fcntl(held.fd, F_SETFL, ::fcntl(held.fd, F_GETFL) & ~O_NONBLOCK);
        if (held_.size() >= limits_.heldConnections) {
            Refuse(held.fd, "503 Service Unavailable");
            continue;
        }
        // Set once and not moved by arriving bytes, so a client that trickles its head gains no
        // time.
        held.deadline = std::chrono::steady_clock::now() + limits_.headTime;
        held_.push_back(held);
    }
}

bool RequestHeadGate::Check(Held& held, std::vector<char>& buffer) {
    // Peeking leaves the bytes in the socket, where the worker reads the head again from its first
    // byte.
    ssize_t got = ::recv(held.fd, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
    if (got < 0) {
        ::close(held.fd);
        return true;
    }
    switch (Judge(buffer.data(), static_cast<std::size_t>(got), got == 0, limits_)) {
    case Verdict::Waiting: return false;
    case Verdict::Ready: ready_.push_back(held); return true;
    case Verdict::TooLarge:
        RequestLog::Write("refused a request head over the limit of " + std::to_string(limits_.headLines) +
                          " lines or " + std::to_string(limits_.headBytes) + " bytes");
        Refuse(held.fd, "431 Request Header Fields Too Large");
        return true;
    case Verdict::TooLong:
        RequestLog::Write("refused a request line over " + std::to_string(limits_.requestLineBytes) + " bytes");
        Refuse(held.fd, "414 URI Too Long");
        return true;
    case Verdict::Closed: ::close(held.fd); return true;
    }
    return true;
}

int RequestHeadGate::Accept(int listener, sockaddr* address, socklen_t* length) {
    std::unique_lock lock(mutex_);
    buffer_.resize(limits_.headBytes + 1);
    std::vector<char>& buffer = buffer_;
    std::vector<pollfd> polled;
    while (ready_.empty()) {
        polled.assign(1, pollfd{listener, POLLIN, 0});
        for (const Held& h : held_) polled.push_back(pollfd{h.fd, POLLIN, 0});
        lock.unlock();
        // A short wait, so deadlines are kept while nobody sends anything.
        int n = ::poll(polled.data(), polled.size(), 100);
        lock.lock();
        if (n < 0 && errno != EINTR) break;
        if (polled[0].revents & (POLLERR | POLLHUP | POLLNVAL)) break;
        const auto now = std::chrono::steady_clock::now();
        std::vector<Held> still;
        for (std::size_t i = 0; i < held_.size(); ++i) {
            Held& h = held_[i];
            // Slot 0 is the listener, so held_[i] sits at i + 1; held_ must stay as it was when
            // polled was filled.
            const bool readable = i + 1 < polled.size() && polled[i + 1].revents != 0;
            if (readable && Check(h, buffer)) continue;
            // Tested after the bytes: a head that is complete by now is served even if its time
            // has just run out.
            if (now >= h.deadline) {
                Refuse(h.fd, "408 Request Timeout");
                continue;
            }
            still.push_back(h);
        }
        held_ = std::move(still);
        // Only after held_ is replaced: connections added before that would be dropped with their
        // descriptors open.
        if (polled[0].revents & POLLIN) TakeNew(listener);
    }
    if (ready_.empty()) {
        // The listener was shut down: nothing held here will be served.
        for (const Held& h : held_) ::close(h.fd);
        held_.clear();
        // Set after the closes, which may change errno themselves.
        errno = EINVAL;
        return -1;
    }
    Held next = ready_.front();
    ready_.pop_front();
    if (address && length) {
        const socklen_t n = std::min(*length, next.length);
        std::memcpy(address, &next.address, n);
        *length = next.length;
    }
    return next.fd;
}

} // namespace bakery
