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

bool isLocalhost(const QUrl& url) {
    return url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

// `address` as an http or https address without user, query or fragment whose host is a loopback
// address or the name `localhost`; nothing otherwise. Looks nothing up.
std::optional<QUrl> localForm(const QString& address) {
    QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    const QHostAddress literal(url.host());
    if (literal.isNull() ? !isLocalhost(url) : !literal.isLoopback())
        return std::nullopt;
    return url;
}

} // namespace

std::optional<std::string> refusal(const QString& address) {
    if (address.trimmed().isEmpty() || localForm(address))
        return std::nullopt;
    return refusedAddress;
}

std::optional<QUrl> loopbackBase(const QString& address) {
    std::optional<QUrl> local = localForm(address);
    if (!local)
        return std::nullopt;
    QUrl url = *local;
    if (isLocalhost(url)) {
        const auto loopback = resolvedLocalhost();
        if (!loopback)
            return std::nullopt;
        url.setHost(loopback->toString());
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
