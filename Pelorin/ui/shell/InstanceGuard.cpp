#include "Pelorin/ui/shell/InstanceGuard.h"

#include "core/base/LocalError.h"
#include "core/base/PrivateFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

namespace pelorin {
namespace {

// How long a later launch may take to send its request before the first copy hangs up.
constexpr std::chrono::seconds requestDeadline{5};

// How long the system may take to release the file lock of a holder that has just ended.
constexpr std::chrono::seconds releaseAllowance{1};

// Whether the copy named in the lock file no longer runs. Its lock can outlive it by a few
// milliseconds, until the system has closed the files of the ended process.
bool holderEnded(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

// A request is a 4-byte big-endian length and that many bytes of addresses, so that one cut
// short is told from a whole one.
constexpr qsizetype headerBytes = 4;

QByteArray encoded(const QList<QUrl>& urls) {
    QByteArray body;
    for (const QUrl& url : urls)
        body += url.toEncoded() + '\n';
    const auto length = static_cast<quint32>(body.size());
    QByteArray request(headerBytes, '\0');
    qToBigEndian(length, request.data());
    return request + body;
}

// The declared length of the request's body, once its header is in.
std::optional<qint64> declaredLength(const QByteArray& request) {
    if (request.size() < headerBytes)
        return std::nullopt;
    return qFromBigEndian<quint32>(request.constData());
}

// One address per line, encoded (so no line break inside); a file must be named by its absolute
// path, as the later launch resolved it against its own working folder.
QList<QUrl> decoded(const QByteArray& request) {
    QList<QUrl> urls;
    for (const QByteArray& line : request.split('\n')) {
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (!url.isValid() || url.isEmpty())
            continue;
        if (url.isLocalFile() && !QDir::isAbsolutePath(url.toLocalFile()))
            continue;
        urls.append(url);
    }
    return urls;
}

} // namespace

InstanceGuard::InstanceGuard(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
    connect(&server_, &QLocalServer::newConnection, this, &InstanceGuard::accept);
}

QString InstanceGuard::userFolder() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!QDir::isAbsolutePath(runtime))
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime + QStringLiteral("/pelorin");
}

QString InstanceGuard::lockPath() const {
    return folder_ + QStringLiteral("/instance.lock");
}

QString InstanceGuard::socketPath() const {
    return folder_ + QStringLiteral("/instance.sock");
}

InstanceGuard::Role InstanceGuard::claim() {
    try {
        PrivateFolder::ensure(folder_.toStdString());
    } catch (const LocalError&) {
        return Role::alone;
    }
    lock_ = std::make_unique<QLockFile>(lockPath());
    // Only a holder that no longer runs gives up the lock, however long it has held it.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0) && !(lock_->error() == QLockFile::LockFailedError &&
                                holderEnded(*lock_) && lock_->tryLock(releaseAllowance))) {
        const bool held = lock_->error() == QLockFile::LockFailedError;
        lock_.reset();
        return held ? Role::later : Role::alone;
    }
    return Role::first;
}

void InstanceGuard::serve() {
    // A socket left by a holder that ended without removing it.
    QLocalServer::removeServer(socketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketPath());
}

bool InstanceGuard::forward(const QList<QUrl>& urls, std::chrono::milliseconds patience) const {
    QElapsedTimer waited;
    waited.start();
    QLocalSocket socket;
    // The first copy listens just after it takes the lock; give it that moment.
    while (true) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(200))
            break;
        if (waited.elapsed() >= patience.count())
            return false;
        QThread::msleep(100);
    }
    const QByteArray request = encoded(urls);
    if (socket.write(request) != request.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(static_cast<int>(patience.count())))
            return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(static_cast<int>(patience.count()));
    return true;
}

void InstanceGuard::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (!fromThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A request counts only when its sender ends it with exactly the declared bytes: one
        // that declares too much, carries more or less, or takes too long is dropped whole.
        struct Pending {
            QByteArray bytes;
            bool refused = false;
        };
        auto pending = std::make_shared<Pending>();
        const auto refuse = [socket, pending] {
            pending->refused = true;
            socket->abort();
        };
        connect(socket, &QLocalSocket::readyRead, socket, [socket, pending, refuse] {
            pending->bytes += socket->readAll();
            const std::optional<qint64> length = declaredLength(pending->bytes);
            if (length &&
                (*length > maximumRequestBytes || pending->bytes.size() > headerBytes + *length))
                refuse();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, pending] {
            if (!pending->refused) {
                pending->bytes += socket->readAll();
                const std::optional<qint64> length = declaredLength(pending->bytes);
                if (length && *length <= maximumRequestBytes &&
                    pending->bytes.size() == headerBytes + *length)
                    emit requested(decoded(pending->bytes.mid(headerBytes)));
            }
            socket->deleteLater();
        });
        QTimer::singleShot(requestDeadline, socket, refuse);
    }
}

bool InstanceGuard::fromThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &length) == 0 &&
           peer.uid == ::geteuid();
}

} // namespace pelorin
