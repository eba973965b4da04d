#pragma once

#include <QList>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

namespace pelorin {

// One running Pelorin per user. The first launch holds a lock in the user's private runtime
// folder and listens on a socket beside it; a later launch finds the lock taken, hands its files
// to the first over that socket and ends. Only the holder may touch what all copies share, such
// as the engine's job folders.
class InstanceGuard final : public QObject {
    Q_OBJECT

public:
    enum class Role {
        // This process holds the lock and is to serve later launches.
        first,
        // Another process holds the lock: forward to it.
        later,
        // The folder or the lock cannot be used; this process runs on its own and holds nothing.
        alone,
    };

    // `folder`: the private folder that holds the lock and the socket (checked when claimed).
    explicit InstanceGuard(QString folder, QObject* parent = nullptr);

    // $XDG_RUNTIME_DIR/pelorin, or Qt's private runtime folder of this user when that variable is
    // unset or not absolute.
    static QString userFolder();

    // Takes the lock when nobody holds it.
    Role claim();
    // As the holder, listens for later launches; they wait a moment for this.
    void serve();
    // Hands `urls` to the first copy (an empty list brings its window forward) and says whether
    // it took them, waiting at most `patience` for it to listen.
    bool forward(const QList<QUrl>& urls,
                 std::chrono::milliseconds patience = std::chrono::seconds(5)) const;

    QString lockPath() const;
    QString socketPath() const;

    static constexpr const char* aloneSentence =
        "Pelorin cannot make sure that it runs only once for you, so this copy runs on its own "
        "and leaves the work files of earlier runs in place.";

    // The longest request a later launch may send.
    static constexpr qint64 maximumRequestBytes = 1'048'576;

signals:
    // A later launch of this user asked for these files.
    void requested(QList<QUrl> urls);

private:
    void accept();
    static bool fromThisUser(const QLocalSocket& socket);

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

} // namespace pelorin
