#pragma once

#include "core/base/Bytes.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <vector>

namespace pelorin::test {

// Builds small PDFs for the page-layer tests with qpdf: objects are given as PDF syntax, content
// streams as text, and the result is written with qpdf (streams Flate-compressed).
class SmallPdf {
public:
    SmallPdf();

    // A new indirect object parsed from PDF syntax (link objects with replaceKey).
    QPDFObjectHandle object(const std::string& syntax);

    // A new stream with `content` and the dictionary entries of `dictionary` (PDF syntax).
    QPDFObjectHandle stream(const std::string& content, const std::string& dictionary = "<< >>");

    // An indirect Type1 font (non-embedded standard font).
    QPDFObjectHandle font(const std::string& baseFont = "Helvetica");

    // A form XObject with `content`, bounding box [0 0 1000 1000] and `resources`.
    QPDFObjectHandle form(const std::string& content, QPDFObjectHandle resources);

    // A resources dictionary whose /Font /F1 is Helvetica.
    QPDFObjectHandle resources();

    // Appends a page (MediaBox [0 0 612 792] unless `pageDictionary` gives one) whose /Contents
    // is one stream, or an array of streams when `contents` has several parts.
    QPDFObjectHandle addPage(const std::vector<std::string>& contents, QPDFObjectHandle resources,
                             const std::string& pageDictionary = "<< >>");

    // The document as written by qpdf. Streams made here are Flate-compressed; streams whose
    // data was set with their own filters are written as they are.
    SharedBytes bytes();

    // The document encrypted with AES-256 (owner password "owner").
    SharedBytes encryptedBytes(const std::string& userPassword);

    QPDF& qpdf() { return qpdf_; }

private:
    SharedBytes write(bool encrypted, const std::string& userPassword);

    QPDF qpdf_;
    QPDFObjectHandle helvetica_;
};

} // namespace pelorin::test
