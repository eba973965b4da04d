#include "Pelorin/model/drafting/LanguageModelEndpoint.h"

#include <QHostAddress>
#include <QHostInfo>

namespace pelorin::LanguageModelEndpoint {

namespace {

// The loopback address `localhost` stands for here, or nothing when it resolves to none or to
// any address that is not loopback (a hosts file that sends it elsewhere).
std::optional<QHostAddress> resolvedLocalhost() {
    const QHostInfo info = QHostInfo::fromName(QStringLiteral("localhost"));
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
        return std::nullopt;
    std::optional<QHostAddress> chosen;
    for (const QHostAddress& address : info.addresses()) {
        if (!address.isLoopback())
            return std::nullopt;
        if (!chosen || (address.protocol() == QAbstractSocket::IPv4Protocol &&
                        chosen->protocol() != QAbstractSocket::IPv4Protocol))
            chosen = address;
    }
    return chosen;
}

} // namespace

std::optional<QUrl> loopbackBase(const QString& address) {
    QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    const QHostAddress literal(url.host());
    if (!literal.isNull()) {
        if (!literal.isLoopback())
            return std::nullopt;
    } else if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        const auto loopback = resolvedLocalhost();
        if (!loopback)
            return std::nullopt;
        url.setHost(loopback->toString());
    } else {
        return std::nullopt;
    }
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return url;
}

QUrl at(const QUrl& base, const QString& path) {
    QUrl url = base;
    url.setPath(base.path() + path);
    return url;
}

} // namespace pelorin::LanguageModelEndpoint
