/*
 * Runs one HTTP request to its end on the calling thread by spinning a local event loop until the
 * reply finishes. The byte limit, the cancellation poll and the time limit end it the same way:
 * each records its reason and aborts the reply, whose finished signal quits the loop. Afterwards a
 * recorded reason comes first, then a transport failure, and only then the server's status and
 * body.
 */
#include "Pelorin/model/drafting/BlockingHttpExchange.h"

#include "core/bridge/CancellationFlag.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace pelorin {

namespace {

constexpr std::chrono::milliseconds cancellationPollInterval{50};

} // namespace

HttpOutcome exchangeBlocking(const HttpExchange& exchange) {
    HttpOutcome outcome;
    // A flag that is already set ends the exchange before any request is sent.
    if (exchange.cancellation != nullptr && exchange.cancellation->isCancelled()) {
        outcome.ending = HttpOutcome::Ending::cancelled;
        return outcome;
    }
    QNetworkAccessManager manager;
    // A proxy from the environment would carry document text off this computer.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(exchange.url);
    // A redirect comes back as an answer with its own 3xx status.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    // Declared after the manager so that it is destroyed first; the manager is the reply's parent
    // and would otherwise delete it before this pointer does.
    std::unique_ptr<QNetworkReply> reply;
    if (exchange.jsonBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply.reset(manager.post(request, *exchange.jsonBody));
    } else {
        reply.reset(manager.get(request));
    }

    // Keeps the first reason only. The reply's own error after an abort could not tell a timeout
    // from a cancellation.
    std::optional<HttpOutcome::Ending> abortedFor;
    const auto abortFor = [&](HttpOutcome::Ending reason) {
        if (!abortedFor) {
            abortedFor = reason;
            reply->abort();
        }
    };
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64) {
                         if (received > exchange.maximumReplyBytes)
                             abortFor(HttpOutcome::Ending::replyTooLarge);
                     });
    QTimer poll;
    poll.setInterval(cancellationPollInterval);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (exchange.cancellation != nullptr && exchange.cancellation->isCancelled())
            abortFor(HttpOutcome::Ending::cancelled);
    });
    poll.start();
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop,
                     [&] { abortFor(HttpOutcome::Ending::timedOut); });
    if (exchange.timeLimit)
        limit.start(*exchange.timeLimit);
    // A reply that has already finished will not signal again, so entering the loop then could
    // wait forever.
    if (!reply->isFinished())
        loop.exec();

    if (abortedFor) {
        outcome.ending = *abortedFor;
        return outcome;
    }
    // Errors below 200 are the connection's (and a proxy's): the answer, if any, is not whole.
    // The others stand for the server's own status, which is read below with its body.
    const QNetworkReply::NetworkError error = reply->error();
    // Qt numbers content errors from ContentAccessDenied (201) upwards, so a 404, reported as 203,
    // still counts as answered and keeps its status and body.
    const bool transportFailed =
        error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (transportFailed || !status.isValid()) {
        outcome.ending = HttpOutcome::Ending::unreachable;
        return outcome;
    }
    outcome.body = reply->readAll();
    // Checked again on the whole body, because the abort above depends on a progress signal. A
    // body of exactly the limit passes.
    if (outcome.body.size() > exchange.maximumReplyBytes) {
        outcome.ending = HttpOutcome::Ending::replyTooLarge;
        outcome.body.clear();
        return outcome;
    }
    outcome.ending = HttpOutcome::Ending::answered;
    outcome.status = status.toInt();
    return outcome;
}

} // namespace pelorin
