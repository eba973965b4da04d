#pragma once

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <optional>

namespace pelorin {

class CancellationFlag;

// One HTTP exchange (GET, or POST of a JSON body) that blocks its calling thread, which must not
// be the GUI thread: the exchange runs in an event loop of its own on that thread. No proxy is
// used and no redirect is followed, so the request reaches exactly the address given.
struct HttpExchange {
    QUrl url;
    // A POST of this JSON body; a GET when absent.
    std::optional<QByteArray> jsonBody;
    // Read every 50 ms while waiting; once set the exchange is aborted.
    const CancellationFlag* cancellation = nullptr;
    // The exchange is aborted when it takes longer; no limit when absent.
    std::optional<std::chrono::milliseconds> timeLimit;
    // The exchange is aborted when the answer grows beyond this many bytes.
    std::int64_t maximumReplyBytes = 1 << 20;
};

struct HttpOutcome {
    enum class Ending {
        answered,      // the server answered with a status and a body
        unreachable,   // no connection, or it broke off before the answer was whole
        timedOut,      // the time limit passed
        cancelled,     // the cancellation flag was set
        replyTooLarge, // the answer passed the byte limit
    };
    Ending ending = Ending::unreachable;
    int status = 0;
    QByteArray body;
};

HttpOutcome exchangeBlocking(const HttpExchange& exchange);

} // namespace pelorin
