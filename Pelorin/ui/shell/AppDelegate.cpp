#include "Pelorin/ui/shell/AppDelegate.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace pelorin {

AppDelegate::AppDelegate(OpenRequests& requests, Quit quit, QObject* parent)
    : QObject(parent), requests_(requests), quit_(std::move(quit)) {}

void AppDelegate::open(const QList<QUrl>& urls) {
    requests_.setUrl(requestedFile(urls));
}

std::optional<QUrl> AppDelegate::requestedFile(const QList<QUrl>& urls) {
    const auto last =
        std::find_if(urls.rbegin(), urls.rend(), [](const QUrl& url) { return url.isLocalFile(); });
    if (last == urls.rend())
        return std::nullopt;
    return *last;
}

QList<QUrl> AppDelegate::launchRequest(const QStringList& arguments, const QString& workingFolder) {
    // Only the schemes a file manager or a browser hands over; "Q3:summary.pdf" is a file name.
    static const QRegularExpression address(QStringLiteral("^(file|https?):"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<QUrl> urls;
    for (const QString& argument : arguments) {
        if (argument.contains(address))
            urls.append(QUrl(argument));
        else
            urls.append(QUrl::fromLocalFile(
                QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument))));
    }
    return urls;
}

void AppDelegate::requestQuit() {
    if (quitting_)
        return;
    quitting_ = true;
    const OpenRequests::Hook& hook = requests_.beforeQuit();
    if (!hook) {
        quit_();
        return;
    }
    QFuture<void> finished;
    try {
        finished = hook();
    } catch (...) {
        // The hook reports its own failures; the quit goes ahead.
        quit_();
        return;
    }
    // A hook whose work was dropped (cancelled) ends the wait too.
    finished.then(this, [this](QFuture<void>) { quit_(); }).onCanceled(this, [this] { quit_(); });
}

} // namespace pelorin
