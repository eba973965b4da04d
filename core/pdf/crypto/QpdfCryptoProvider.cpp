// qpdf's registry of crypto implementations, for programs that link qpdf's static archive.
//
// The registry in that archive names qpdf's GnuTLS back end, so linking it would load GnuTLS
// and the eight libraries GnuTLS needs into every start of the program, though OpenSSL is
// already there. Defining the registry's members here keeps the archive's registry, and with it
// GnuTLS, out of the program: qpdf then finds one implementation, QpdfCrypto, under its name.
// The members are the ones qpdf's public header declares, with the same behaviour.

#include "core/pdf/crypto/QpdfCrypto.h"

#include <qpdf/QPDFCryptoProvider.hh>

#include <stdexcept>

template <typename T> void QPDFCryptoProvider::registerImpl_internal(std::string const& name) {
    m->providers[name] = std::make_shared<T>;
}

QPDFCryptoProvider::QPDFCryptoProvider() : m(std::make_shared<Members>()) {
    registerImpl_internal<pelorin::QpdfCrypto>(pelorin::QpdfCrypto::name);
    setDefaultProvider_internal(pelorin::QpdfCrypto::name);
}

QPDFCryptoProvider& QPDFCryptoProvider::getInstance() {
    static QPDFCryptoProvider instance;
    return instance;
}

std::shared_ptr<QPDFCryptoImpl> QPDFCryptoProvider::getImpl() {
    const QPDFCryptoProvider& provider = getInstance();
    return provider.getImpl_internal(provider.m->default_provider);
}

std::shared_ptr<QPDFCryptoImpl> QPDFCryptoProvider::getImpl(std::string const& name) {
    return getInstance().getImpl_internal(name);
}

void QPDFCryptoProvider::setDefaultProvider(std::string const& name) {
    getInstance().setDefaultProvider_internal(name);
}

std::set<std::string> QPDFCryptoProvider::getRegisteredImpls() {
    std::set<std::string> names;
    for (const auto& provider : getInstance().m->providers)
        names.insert(provider.first);
    return names;
}

std::string QPDFCryptoProvider::getDefaultProvider() {
    return getInstance().m->default_provider;
}

std::shared_ptr<QPDFCryptoImpl>
QPDFCryptoProvider::getImpl_internal(std::string const& name) const {
    const auto provider = m->providers.find(name);
    if (provider == m->providers.end())
        throw std::logic_error("QPDFCryptoProvider requested unknown implementation \"" + name +
                               "\"");
    return provider->second();
}

void QPDFCryptoProvider::setDefaultProvider_internal(std::string const& name) {
    if (m->providers.count(name) == 0)
        throw std::logic_error("QPDFCryptoProvider: request to set default provider to unknown "
                               "implementation \"" +
                               name + "\"");
    m->default_provider = name;
}
