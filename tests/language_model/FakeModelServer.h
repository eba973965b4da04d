#pragma once

// A model server on a loopback port of the test process, answering each path with what the test
// scripted for it and recording every request it reads. It works in the test thread's event loop,
// which the backend's own blocking loop also runs, so a test calls the backend directly.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pelorin::test {

class FakeModelServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        // Read the request and never answer, as a model still generating does.
        bool silent = false;
        // Further header lines, each ending in CR LF.
        QByteArray headers;
    };
    struct Received {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };

    explicit FakeModelServer(const QHostAddress& address = QHostAddress::LocalHost) {
        listening_ = server_.listen(address);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
    }

    ~FakeModelServer() {
        // Sockets still open report their end to nobody once the server's records are gone.
        for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>())
            QObject::disconnect(socket, nullptr, nullptr, nullptr);
    }
    FakeModelServer(const FakeModelServer&) = delete;
    FakeModelServer& operator=(const FakeModelServer&) = delete;

    bool listening() const { return listening_; }
    quint16 port() const { return server_.serverPort(); }
    QString url(const QString& host = QStringLiteral("127.0.0.1")) const {
        return QStringLiteral("http://%1:%2").arg(host).arg(port());
    }

    void answer(const QByteArray& path, Answer answer) { answers_[path] = std::move(answer); }
    void answer(const QByteArray& path, int status, const QByteArray& body) {
        answers_[path] = Answer{status, body, false, {}};
    }
    // Called when a request has been read, before it is answered.
    std::function<void(const Received&)> onRequest;

    const std::vector<Received>& received() const { return received_; }
    int connections() const { return connections_; }
    // Connections the client closed before an answer was written.
    int abandoned() const { return abandoned_; }

private:
    struct Connection {
        QByteArray buffer;
        bool received = false;
        bool answered = false;
    };

    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections_;
            auto connection = std::make_shared<Connection>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket, connection] { read(*socket, *connection); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, connection] {
                if (!connection->answered)
                    ++abandoned_;
                socket->deleteLater();
            });
        }
    }

    void read(QTcpSocket& socket, Connection& connection) {
        connection.buffer += socket.readAll();
        const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
        if (headEnd < 0 || connection.received)
            return;
        const QByteArray head = connection.buffer.left(headEnd);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (connection.buffer.size() < headEnd + 4 + length)
            return;
        connection.received = true;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        Received request{requestLine.value(0), requestLine.value(1),
                         connection.buffer.mid(headEnd + 4, length)};
        received_.push_back(request);
        if (onRequest)
            onRequest(request);
        const auto found = answers_.find(request.path);
        const Answer answer =
            found == answers_.end() ? Answer{404, "{}", false, {}} : found->second;
        if (answer.silent)
            return;
        connection.answered = true;
        socket.write("HTTP/1.1 " + QByteArray::number(answer.status) +
                     " Scripted\r\nContent-Type: application/json\r\nContent-Length: " +
                     QByteArray::number(answer.body.size()) + "\r\n" + answer.headers +
                     "Connection: close\r\n\r\n" + answer.body);
        socket.disconnectFromHost();
    }

    QTcpServer server_;
    bool listening_ = false;
    std::map<QByteArray, Answer> answers_;
    std::vector<Received> received_;
    int connections_ = 0;
    int abandoned_ = 0;
};

} // namespace pelorin::test
