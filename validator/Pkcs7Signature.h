#pragma once

#include <optional>
#include <string_view>

namespace pelorin::validator {

// The facts of a PDF signature's PKCS#7 (CMS) signed-data object that the PDF/A signature rules
// judge, read with OpenSSL: how many signers it names and whether it carries the certificate of
// its signer (RFC 2315, 9.1 and 9.2).
struct Pkcs7Signature {
    int signerCount = 0;
    // The certificates hold the one the first signer names by issuer and serial number.
    bool signingCertificatePresent = false;

    // The signed-data object at the start of `der` (a signature's /Contents, padded with zero
    // bytes after it); nothing when there is none.
    static std::optional<Pkcs7Signature> read(std::string_view der);
};

} // namespace pelorin::validator
