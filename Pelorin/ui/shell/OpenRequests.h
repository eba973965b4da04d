#pragma once

#include <QFuture>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace pelorin {

// The hand-over of the two requests the desktop sends the application: the file to open and the
// work that must finish before the process may quit. The application delegate writes the first
// and reads the second; the main window reads the first and writes the second, so neither holds
// the other. One per process, on the GUI thread only.
class OpenRequests final : public QObject {
    Q_OBJECT

public:
    // Awaited before the process quits.
    using Hook = std::function<QFuture<void>()>;
    using Receiver = std::function<void(const std::optional<QUrl>&)>;

    OpenRequests() = default;
    static OpenRequests& shared();

    // The last file an open request asked for; nothing when the last request held no file. Its
    // reader never clears it.
    const std::optional<QUrl>& url() const { return url_; }
    // Every request is announced, also one that repeats the last file.
    void setUrl(std::optional<QUrl> value);
    // Gives `receiver` the current value at once and every later one while `context` lives, so a
    // request made before the window was there is not lost.
    void subscribe(QObject* context, Receiver receiver);

    const Hook& beforeQuit() const { return beforeQuit_; }
    void setBeforeQuit(Hook hook) { beforeQuit_ = std::move(hook); }

signals:
    void urlChanged();

private:
    std::optional<QUrl> url_;
    Hook beforeQuit_;
};

} // namespace pelorin
