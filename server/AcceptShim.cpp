// bakery-server only: the HTTP library's listener calls accept(), and this one
// takes the place of the C library's, so every connection passes the request head
// gate before a worker sees it. The gate itself accepts with accept4().
#include "RequestHeadGate.h"

#include <sys/socket.h>

extern "C" int accept(int listener, sockaddr* address, socklen_t* length) {
    return bakery::RequestHeadGate::Instance().Accept(listener, address, length);
}
