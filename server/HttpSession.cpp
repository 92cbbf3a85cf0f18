/*
 * Runs one accepted connection, plain or TLS, as a chain of asynchronous steps: read the head,
 * check it, read the body, run the route's handler, send the answer, then either read the next
 * head or wind the connection down. The callbacks of reads, writes and pool jobs hold a shared_ptr
 * to the session, so it lives while work is outstanding, and its destructor gives back the peer's
 * place. Handlers of costly routes run on a pool and post their answer to the connection's
 * executor, so the session's state needs no lock.
 */
#include "HttpSession.h"

#include "RequestLog.h"
#include "RouteTable.h"
#include "WorkPool.h"

#include <boost/asio/post.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <vector>
#include <chrono>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace bakery {
namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using boost::system::error_code;

std::string Text(boost::beast::string_view text) { return std::string(text.data(), text.size()); }

std::chrono::steady_clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// Stream is a bare TCP socket or a TLS stream over one. Each step starts the next read or write
// only after the previous one completed, and while a pool thread runs Handle no other step touches
// the request.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    // The layers go straight to the stream's constructor: the socket alone, or the socket and the
    // TLS context. The buffer may grow to headBytes + 4096, which is 20480 bytes by default; a
    // read that needs more ends in buffer_overflow.
    template <class... Layers>
    Session(std::string peer, ListenerShared& shared, Layers&&... layers)
        : stream_(std::forward<Layers>(layers)...), timer_(stream_.get_executor()), shared_(shared),
          peer_(std::move(peer)), buffer_(shared.limits.headBytes + 4096) {}

    ~Session() { shared_.peers.Release(peer_, waiting_); }

    // The deadline is set before the handshake and ReadHead sets none, so handshake and first head
    // share one headerSeconds.
    void Start() {
        Arm(shared_.limits.headerSeconds);
        if constexpr (kTls) {
            stream_.async_handshake(net::ssl::stream_base::server, [self = this->shared_from_this()](error_code ec) {
                if (ec) return self->Close();
                self->ReadHead();
            });
        } else {
            ReadHead();
        }
    }

private:
    static constexpr bool kTls = !std::is_same_v<Stream, tcp::socket>;
    using Parser = http::request_parser<http::string_body>;

    // Cancelling, draining and closing act on the TCP socket, beneath any TLS layer.
    tcp::socket& Socket() {
        if constexpr (kTls) return stream_.next_layer();
        else return stream_;
    }

    // One deadline at a time; when it passes, whatever the connection waits for is
    // cancelled and the wait's handler sees timedOut_.
    void Arm(double seconds) {
        // Setting a new expiry cancels the wait before it, whose handler then gets an error and
        // returns; that is how each Arm replaces the last deadline.
        timer_.expires_after(Seconds(seconds));
        // The weak pointer keeps a pending timer from holding a finished session alive.
        timer_.async_wait([weak = this->weak_from_this()](error_code ec) {
            auto self = weak.lock();
            if (ec || !self) return;
            self->timedOut_ = true;
            error_code ignored;
            self->Socket().cancel(ignored);
        });
    }

    // Only a change is reported, so the peer table does not count the same state twice. The first
    // ReadHead reports nothing, as waiting_ starts out true.
    void SetWaiting(bool waiting) {
        if (waiting == waiting_) return;
        waiting_ = waiting;
        shared_.peers.SetWaiting(peer_, waiting);
    }

    void ReadHead() {
        SetWaiting(true);
        timedOut_ = false;
        // A parser serves one message, so each request gets a new one. buffer_ is kept, since it
        // may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(shared_.limits.headBytes));
        // The body limit is the route's, known once the head is in; until then the
        // parser must not judge the announced length itself.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](error_code ec, std::size_t) { self->OnHead(ec); });
    }

    void OnHead(error_code ec) {
        if (ec) {
            // A connection that closes or idles out between requests owes nothing.
            const bool started = buffer_.size() > 0 || parser_->got_some();
            // A passed deadline arrives here as a cancelled read; timedOut_ tells it from other
            // errors.
            if (timedOut_ && started) return Refuse(408, "Request timeout");
            if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
                const auto* bytes = static_cast<const char*>(buffer_.data().data());
                // A buffer without a line end is taken as a request line that never finished,
                // hence 414; otherwise the header fields were too much, hence 431.
                const bool lineEnded = std::find(bytes, bytes + buffer_.size(), '\n') != bytes + buffer_.size();
                return lineEnded ? Refuse(431, "Request header fields too large") : Refuse(414, "URI too long");
            }
            // What remains is either a head that does not parse, which gets a 400, or a client
            // that went away, which gets no answer.
            if (!timedOut_ && started && ec != http::error::end_of_stream && ec != net::error::eof &&
                ec != net::error::connection_reset)
                return Refuse(400, "Bad request");
            return Close();
        }
        SetWaiting(false);
        auto& head = parser_->get();
        // Both are set ahead of the refusals below because Answer uses them: a refused HEAD
        // request must still get headers only.
        version_ = head.version();
        head_ = head.method() == http::verb::head;
        if (head.target().size() > shared_.limits.targetBytes) return Refuse(414, "URI too long");
        if (static_cast<std::size_t>(std::distance(head.begin(), head.end())) > shared_.limits.headLines)
            return Refuse(431, "Request header fields too large");

        // Starting from an empty request keeps headers and fields of the previous one on this
        // connection from carrying over.
        request_ = ServiceRequest();
        request_.method = Text(head.method_string());
        request_.target = Text(head.target());
        request_.peer = peer_;
        // Without a '?' find returns npos and substr takes the whole target; "/a?b=1" gives "/a".
        request_.path = request_.target.substr(0, request_.target.find('?'));
        bool pathKnown = false;
        route_ = shared_.routes.Find(request_.method, request_.path, pathKnown);
        if (!route_) return Refuse(pathKnown ? 405 : 404, pathKnown ? "Method not allowed" : "Not found");

        // A route's maxBodyBytes of 0 means the general limit. At 16384, an announced length of
        // 16384 passes and 16385 is refused.
        const std::size_t limit = route_->options.maxBodyBytes ? route_->options.maxBodyBytes
                                                               : shared_.limits.bodyBytes;
        // A chunked body announces no length and passes this test; the parser's body_limit set
        // below stops it while it is read, and OnBody answers 413.
        if (parser_->content_length() && *parser_->content_length() > limit) return Refuse(413, "Payload too large");
        // A costly route is refused before its body is read: a flood costs the server a head each.
        RateLimiter* bucket = route_->options.cost == RouteCost::Write  ? &shared_.writes
                              : route_->options.cost == RouteCost::Hash ? &shared_.hashes
                                                                        : nullptr;
        if (bucket && !bucket->Take(peer_)) {
            ServiceResponse busy;
            busy.status = 429;
            busy.SetHeader("Retry-After", std::to_string(bucket->RetryAfter(peer_)));
            busy.SetContent("Too many requests\n", "text/plain");
            return Answer(std::move(busy), false);
        }
        parser_->body_limit(limit);
        // A request that is complete with its head has nothing more to read, and needs no 100
        // Continue.
        if (parser_->is_done()) return OnBody({});

        Arm(shared_.limits.bodySeconds);
        if (auto expect = head.find(http::field::expect);
            expect != head.end() && boost::beast::iequals(expect->value(), "100-continue")) {
            // Static because async_write refers to these bytes until it completes, after this
            // function has returned.
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            net::async_write(stream_, net::buffer(kContinue),
                             [self = this->shared_from_this()](error_code ec, std::size_t) {
                                 if (ec) return self->Close();
                                 self->ReadBody();
                             });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        // Reading goes on from the same buffer_, where body bytes that came along with the head
        // already lie.
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](error_code ec, std::size_t) { self->OnBody(ec); });
    }

    // The order matters: an oversized body and a passed deadline get an answer, while any other
    // error means the rest of the request will not come, so the connection just closes.
    void OnBody(error_code ec) {
        if (ec == http::error::body_limit) return Refuse(413, "Payload too large");
        if (ec && timedOut_) return Refuse(408, "Request timeout");
        if (ec) return Close();
        auto& message = parser_->get();
        for (const auto& field : message) request_.headers.emplace_back(Text(field.name_string()), Text(field.value()));
        // The body is moved out of the parser, not copied. ReadFields follows once target, headers
        // and body are all in place.
        request_.body = std::move(message.body());
        request_.ReadFields();
        keepAlive_ = message.keep_alive();

        // A light handler runs right on the connection's thread, so while it runs the other
        // connections of that thread wait.
        if (route_->options.cost == RouteCost::Light) return Answer(Handle(), keepAlive_);
        WorkPool& pool = route_->options.cost == RouteCost::Hash ? shared_.hashPool : shared_.storePool;
        // Waiting for the pool is the handler's time, not the client's.
        timer_.cancel();
        const bool queued = pool.TryPost([self = this->shared_from_this()] {
            ServiceResponse response = self->Handle();
            // The stream and the timer belong to the connection's executor, so the pool thread
            // hands the response back instead of writing it itself.
            net::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
                self->Answer(std::move(response), self->keepAlive_);
            });
        });
        // The request has been read whole by now, so unlike the 429 above, this answer may leave
        // the connection open for a retry.
        if (!queued) {
            ServiceResponse busy;
            busy.status = 503;
            busy.SetHeader("Retry-After", "1");
            busy.SetContent("Busy, try again\n", "text/plain");
            Answer(std::move(busy), keepAlive_);
        }
    }

    ServiceResponse Handle() {
        ServiceResponse response;
        try {
            route_->handler(request_, response);
        } catch (const std::exception& e) {
            RequestLog::Write(std::string("handler failed: ") + e.what());
            // Whatever the handler had filled in is dropped, so a half-made answer does not go out
            // under the 500.
            response = ServiceResponse();
            response.status = 500;
            response.SetContent("Internal error\n", "text/plain");
        }
        return response;
    }

    // An answer before the request was read whole: the connection cannot be reused.
    void Refuse(int status, const char* reason) {
        // When the first request fails before its head is complete, request_ is still empty; the
        // parser's method is used for the log line.
        if (request_.method.empty() && parser_) request_.method = Text(parser_->get().method_string());
        ServiceResponse response;
        response.status = status;
        response.SetContent(std::string(reason) + "\n", "text/plain");
        Answer(std::move(response), false);
    }

    template <class Message>
    void Dress(Message& message, const ServiceResponse& response, bool keepAlive) {
        message.result(static_cast<unsigned>(response.status));
        message.version(version_);
        message.set(http::field::content_type, response.contentType);
        // insert adds where set would replace, so a header name given twice is sent twice.
        for (const auto& [name, value] : response.headers) message.insert(name, value);
        // Comes after the version, because the Connection header depends on it: HTTP/1.1 needs one
        // to close, HTTP/1.0 one to stay open.
        message.keep_alive(keepAlive);
    }

    void Answer(ServiceResponse response, bool keepAlive) {
        // The path and the sizes only: a query string can carry what a form would.
        RequestLog::Write(request_.method + " " + RequestLog::Quote(request_.path) + " " +
                          std::to_string(response.status) + " in=" + std::to_string(request_.body.size()) +
                          " out=" + std::to_string(response.BodySize()));
        // Kept for Finished, which runs only when the last byte has been written.
        keepAlive_ = keepAlive;
        Arm(shared_.limits.sendSeconds);
        if (head_) {
            auto message = std::make_shared<http::response<http::empty_body>>();
            Dress(*message, response, keepAlive);
            // HEAD announces the length of the body it leaves out.
            message->content_length(response.BodySize());
            return Write(message);
        }
        if (!response.file.empty()) return SendFile(response, keepAlive);
        auto message = std::make_shared<http::response<http::string_body>>();
        Dress(*message, response, keepAlive);
        // The body must be in place before prepare_payload, which derives Content-Length from it.
        message->body() = std::move(response.body);
        message->prepare_payload();
        Write(message);
    }

    template <class Message>
    void Write(std::shared_ptr<Message> message) {
        // The callback captures message because async_write only refers to it; without that it
        // would be freed as soon as Answer returned.
        http::async_write(stream_, *message, [self = this->shared_from_this(), message](error_code ec, std::size_t) {
            if (ec) return self->Close();
            self->Finished();
        });
    }

    // A file goes out in pieces, each with its own deadline: a slow download holds
    // one piece of memory, never the whole file.
    void SendFile(const ServiceResponse& response, bool keepAlive) {
        // response is a local of Answer and is gone before the first piece is sent, so all that
        // later steps need goes into members. A length of 150000 goes out as pieces of 65536,
        // 65536 and 18928 bytes.
        file_ = std::make_unique<std::ifstream>(response.file, std::ios::binary);
        file_->seekg(static_cast<std::streamoff>(response.fileOffset));
        fileLeft_ = response.fileLength;
        piece_.resize(64 * 1024);
        fileMessage_ = std::make_unique<http::response<http::buffer_body>>();
        Dress(*fileMessage_, response, keepAlive);
        fileMessage_->content_length(response.fileLength);
        // No data while more is set tells the serializer that the body will follow, so the header
        // can go out alone.
        fileMessage_->body().data = nullptr;
        fileMessage_->body().more = true;
        fileSerializer_ = std::make_unique<http::response_serializer<http::buffer_body>>(*fileMessage_);
        http::async_write_header(
            stream_, *fileSerializer_,
            [self = this->shared_from_this()](error_code ec, std::size_t) { self->NextPiece(ec); });
    }

    void NextPiece(error_code ec) {
        // need_buffer is how the serializer says that it has used up the current piece and wants
        // another; it is no failure.
        if (ec && ec != http::error::need_buffer) return Close();
        if (fileSerializer_->is_done()) {
            // The serializer refers to the message, so it is released first.
            fileSerializer_.reset();
            fileMessage_.reset();
            file_.reset();
            piece_ = {};
            return Finished();
        }
        // With nothing left, as for a length of 0, no read is made, and an empty piece with more
        // unset lets the serializer finish.
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(fileLeft_, piece_.size()));
        std::streamsize got = 0;
        if (want > 0) {
            file_->read(piece_.data(), static_cast<std::streamsize>(want));
            got = file_->gcount();
            // The file shrank under us: the promised length can no longer be kept.
            if (got <= 0) return Close();
        }
        // A short read is fine: only the bytes got are counted off, and the next round asks for
        // the rest.
        fileLeft_ -= static_cast<std::uint64_t>(got);
        fileMessage_->body().data = piece_.data();
        fileMessage_->body().size = static_cast<std::size_t>(got);
        fileMessage_->body().more = fileLeft_ > 0;
        Arm(shared_.limits.sendSeconds);
        http::async_write(stream_, *fileSerializer_,
                          [self = this->shared_from_this()](error_code ec, std::size_t) { self->NextPiece(ec); });
    }

    void Finished() {
        if (!keepAlive_) return Linger();
        // The next request may be refused before its method is known, and that refusal must carry
        // its body.
        head_ = false;
        Arm(shared_.limits.headerSeconds);
        ReadHead();
    }

    // The client may still be sending what was refused; closing with its bytes unread
    // would reset the connection before it reads the answer. Stop sending, and read
    // and drop what comes for a moment.
    void Linger() {
        error_code ignored;
        Socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Drain does not set the timer again, so this second covers the whole wait; when it
        // passes, the read is cancelled and Drain closes.
        Arm(1.0);
        lingered_ = 0;
        Drain();
    }

    void Drain() {
        // The bytes are read from the TCP socket even under TLS: they are thrown away, so there is
        // no need to decrypt them.
        Socket().async_read_some(net::buffer(drain_), [self = this->shared_from_this()](error_code ec, std::size_t n) {
            self->lingered_ += n;
            // A client that keeps sending is cut off after 1 MiB (1048576 bytes), even within the
            // second.
            if (ec || self->lingered_ > (1u << 20)) return self->Close();
            self->Drain();
        });
    }

    // No new operation starts after this, so the callbacks let go of their pointers and the
    // session is destroyed.
    void Close() {
        timer_.cancel();
        error_code ignored;
        Socket().shutdown(tcp::socket::shutdown_send, ignored);
        Socket().close(ignored);
    }

    // Declared before timer_, which takes its executor from the stream during construction.
    Stream stream_;
    net::steady_timer timer_;
    ListenerShared& shared_;
    const std::string peer_;
    boost::beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    // Points into the route table, which must therefore outlive the session.
    const RouteTable::Route* route_ = nullptr;
    ServiceRequest request_;
    // 11 stands for HTTP/1.1, and serves a refusal sent before any head was parsed.
    unsigned version_ = 11;
    bool waiting_ = true; // the admission counted this connection as waiting
    bool timedOut_ = false;
    bool keepAlive_ = false;
    bool head_ = false;
    std::size_t lingered_ = 0;
    std::unique_ptr<std::ifstream> file_;
    std::uint64_t fileLeft_ = 0;
    std::unique_ptr<http::response<http::buffer_body>> fileMessage_;
    // Declared after the message it refers to, so it is destroyed before it.
    std::unique_ptr<http::response_serializer<http::buffer_body>> fileSerializer_;
    std::vector<char> piece_; // while a file goes out
    std::array<char, 4096> drain_{};
};

} // namespace

// A null tls selects plain HTTP. A context that is given is used by reference, and like shared it
// must outlive the session.
void ServeConnection(tcp::socket socket, std::string peer, ListenerShared& shared, net::ssl::context* tls) {
    error_code ignored;
    // Headers and body go out in separate writes; with Nagle on, a small answer on a
    // kept connection would wait for the client's delayed ACK.
    socket.set_option(tcp::no_delay(true), ignored);
    // Started on the connection's own thread, where all its work then runs.
    auto executor = socket.get_executor();
    if (tls) {
        auto session = std::make_shared<Session<net::ssl::stream<tcp::socket>>>(std::move(peer), shared,
                                                                                std::move(socket), *tls);
        // The posted function owns the session until Start runs; from then on the callbacks of its
        // operations do.
        net::post(executor, [session] { session->Start(); });
    } else {
        auto session = std::make_shared<Session<tcp::socket>>(std::move(peer), shared, std::move(socket));
        net::post(executor, [session] { session->Start(); });
    }
}

} // namespace bakery
