/*
 * Parses DER bytes with OpenSSL and keeps only a count and a flag, so the result refers to no
 * OpenSSL memory.
 */
#include "validator/Pkcs7Signature.h"

#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <climits>
#include <memory>

namespace pelorin::validator {

std::optional<Pkcs7Signature> Pkcs7Signature::read(std::string_view der) {
    // d2i_PKCS7 takes the length as a long; a larger size would not survive the cast below.
    if (der.size() > static_cast<std::size_t>(LONG_MAX)) {
        return std::nullopt;
    }
    const auto* start = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<PKCS7, decltype(&PKCS7_free)> object(
        d2i_PKCS7(nullptr, &start, static_cast<long>(der.size())), &PKCS7_free);
    if (!object || !PKCS7_type_is_signed(object.get()) || !object->d.sign) {
        return std::nullopt;
    }
    Pkcs7Signature signature;
    STACK_OF(PKCS7_SIGNER_INFO)* signers = PKCS7_get_signer_info(object.get());
    signature.signerCount = signers ? sk_PKCS7_SIGNER_INFO_num(signers) : 0;
    if (signature.signerCount > 0) {
        // Only the first signer is looked up. The signer, the certificates and the one found
        // belong to object, which frees them on return, so none is freed here.
        PKCS7_ISSUER_AND_SERIAL* signer = sk_PKCS7_SIGNER_INFO_value(signers, 0)->issuer_and_serial;
        signature.signingCertificatePresent =
            signer && object->d.sign->cert &&
            X509_find_by_issuer_and_serial(object->d.sign->cert, signer->issuer, signer->serial);
    }
    return signature;
}

} // namespace pelorin::validator
