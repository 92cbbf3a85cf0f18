#pragma once
#include <string>

namespace bakery {

// What a finished request produced. Exactly one of the outcomes holds once isDone:
// a transport failure (isNetworkError), an answer with status 400 or above
// (isHttpError), or success. Callers that only care whether to go on test both flags.
struct HttpResponse {
    bool isDone = false;
    // The exchange never completed: refused, timed out, unknown host, TLS failure,
    // a file:// address that cannot be read, a redirect to a forbidden protocol.
    bool isNetworkError = false;
    // The server answered with a status of 400 or more; body holds its answer.
    bool isHttpError = false;
    // Empty on success; otherwise a readable reason (curl's message, or the status line).
    std::string error;
    // The last HTTP status received; 0 for file:// and when no answer came.
    long statusCode = 0;
    // Raw bytes of the answer, already decoded when the server compressed them.
    std::string body;
};

} // namespace bakery
