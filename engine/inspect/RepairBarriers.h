#pragma once

#include <string>
#include <vector>

namespace pelorin::engine {

// The reasons why a document must not be repaired, as sentences for the person (joined by
// spaces where they are shown together).
struct RepairBarriers {
    bool encrypted = false;      // rewriting would drop or change its protection
    bool signedDocument = false; // any change breaks a signature
    bool xfa = false;            // the XFA form is not rewritten, so the form would be lost
    bool damaged = false;        // qpdf rebuilt its structure, or parts of it could not be read

    std::vector<std::string> sentences() const;
};

} // namespace pelorin::engine
