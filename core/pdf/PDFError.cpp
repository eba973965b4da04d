#include "core/pdf/PDFError.h"

namespace pelorin {

namespace {

std::string sentenceFor(PDFError::Reason reason) {
    switch (reason) {
    case PDFError::Reason::passwordProtected:
        return "This PDF is protected by a password and cannot be opened.";
    case PDFError::Reason::damaged:
        break;
    }
    return "This PDF is damaged and cannot be read.";
}

} // namespace

PDFError::PDFError(Reason reason) : PDFError(reason, sentenceFor(reason)) {}

PDFError::PDFError(Reason reason, const std::string& sentence)
    : LocalError(sentence), reason_(reason) {}

} // namespace pelorin
