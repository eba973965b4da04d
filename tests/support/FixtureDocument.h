#pragma once

#include "core/base/Bytes.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>
#include <vector>

namespace pelorin::test {

class ContentStream;
struct XmpMetadata;

// A small PDF under construction on qpdf. Every page gets Helvetica (WinAnsi) as /F1 in its
// /Resources; objects are written in PDF syntax and may refer to existing indirect objects
// through ref(). Writing is byte-deterministic (the same calls give the same bytes) and leaves
// streams unfiltered.
class FixtureDocument {
public:
    using Rectangle = QPDFObjectHandle::Rectangle;

    // Both passwords go into qpdf's R6 (AES-256) security handler. The permissions are fixed:
    // printing and accessibility extraction allowed; copying, assembling, annotating, form
    // filling and other changes refused.
    struct Encryption {
        std::string userPassword; // empty: the file opens without a password
        std::string ownerPassword;
    };

    struct WriteOptions {
        std::string pdfVersion = "1.7"; // the lowest header version to write
        std::optional<Encryption> encryption;
    };

    static Rectangle a4() { return {0, 0, 595, 842}; }

    FixtureDocument();
    FixtureDocument(const FixtureDocument&) = delete;
    FixtureDocument& operator=(const FixtureDocument&) = delete;

    QPDF& qpdf() { return qpdf_; }
    QPDFObjectHandle catalog() { return qpdf_.getRoot(); }
    // The Helvetica font dictionary that pages name /F1 (for form defaults and appearances).
    QPDFObjectHandle helvetica() const { return helvetica_; }

    // A direct object parsed from PDF syntax; "N G R" refers to this document's objects.
    QPDFObjectHandle parse(const std::string& syntax);
    // As parse(), made an indirect object of this document.
    QPDFObjectHandle add(const std::string& syntax);
    // A new indirect stream holding `data` (unfiltered) with the given stream dictionary.
    QPDFObjectHandle addStream(const std::string& data, const std::string& dictionary = "<< >>");
    // A new indirect Type1 font: a standard font, not embedded, WinAnsi encoded.
    QPDFObjectHandle addFont(const std::string& baseFont);
    // A new form XObject showing `content`, with /BBox [0 0 1000 1000] and `resources`.
    QPDFObjectHandle addForm(const std::string& content, QPDFObjectHandle resources);
    // A new direct resources dictionary whose /Font /F1 is Helvetica, as every page gets.
    QPDFObjectHandle resources();

    // Appends an empty page (set its content with setContents) and returns it.
    QPDFObjectHandle addPage(const Rectangle& mediaBox = a4());
    // Appends a page showing `content`.
    QPDFObjectHandle addPage(const ContentStream& content, const Rectangle& mediaBox = a4());
    void setContents(QPDFObjectHandle page, const ContentStream& content);
    // Appends a page with `resources` whose /Contents is one stream, or an array of streams when
    // `contents` has several parts; `pageDictionary` gives further entries (the /MediaBox is A4
    // unless it gives one).
    QPDFObjectHandle addPage(const std::vector<std::string>& contents, QPDFObjectHandle resources,
                             const std::string& pageDictionary = "<< >>");

    // Sets the Info /Title and the catalog /Metadata stream (uncompressed XMP).
    void setMetadata(const XmpMetadata& metadata);

    Bytes bytes() { return bytes(WriteOptions()); }
    Bytes bytes(const WriteOptions& options);

private:
    QPDF qpdf_;
    QPDFObjectHandle helvetica_;
};

// "N G R": a reference to an indirect object, for use inside FixtureDocument::parse syntax.
std::string ref(QPDFObjectHandle object);

} // namespace pelorin::test
