#pragma once
#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace bakery {

// Stands between the listening socket and the workers: a new connection is held
// here, in one poll loop, until the whole head of its request (request line and
// headers) has arrived; only then does a worker see it, and it reads the head from
// the socket's buffer at once. A connection whose head takes too long, has too many
// lines or too many bytes is answered 408 or 431 (a request line that is too long 414)
// and closed, so slow or bloated
// clients cost a descriptor each and never a worker.
class RequestHeadGate {
public:
    struct Limits {
        std::chrono::milliseconds headTime{10000};
        std::size_t headBytes = 64 * 1024;
        std::size_t headLines = 100;
        // The library routes the target through regular expressions that recurse once
        // per character: a long one would run a worker out of stack.
        std::size_t requestLineBytes = 1024;
        std::size_t heldConnections = 4096;
        // Off for a TLS listener, whose heads are enciphered: a connection then
        // passes as soon as its first bytes (the handshake) arrive.
        bool plainHttp = true;
    };

    static RequestHeadGate& Instance();
    void SetLimits(const Limits& limits);
    Limits GetLimits() const;

    // accept() for `listener`: blocks until a connection's head is in, or the
    // listener is shut down (-1, errno EINVAL).
    int Accept(int listener, sockaddr* address, socklen_t* length);

    enum class Verdict { Waiting, Ready, TooLarge, TooLong, Closed };
    // What the bytes received so far say about a request head.
    static Verdict Judge(const char* bytes, std::size_t size, bool atEnd, const Limits& limits);

private:
    struct Held {
        int fd;
        std::chrono::steady_clock::time_point deadline;
        sockaddr_storage address;
        socklen_t length;
    };
    void TakeNew(int listener);
    // Reads the state of one held connection; true when it leaves the hold.
    bool Check(Held& held, std::vector<char>& buffer);
    static void Refuse(int fd, const char* statusLine);

    mutable std::mutex mutex_;
    Limits limits_;
    std::vector<Held> held_;
    std::deque<Held> ready_;
    std::vector<char> buffer_;
};

} // namespace bakery
