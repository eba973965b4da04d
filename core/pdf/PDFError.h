#pragma once

#include "core/base/LocalError.h"

namespace pelorin {

// A PDF that cannot be read. `what()` is a plain sentence for the user; it never names a file,
// a path or any text of the document.
class PDFError : public LocalError {
public:
    enum class Reason {
        damaged,           // the file is not a readable PDF, or a part of it cannot be read
        passwordProtected, // the file is encrypted and opening it needs a password
    };

    explicit PDFError(Reason reason);
    PDFError(Reason reason, const std::string& sentence);

    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

} // namespace pelorin
