#pragma once

#include "validator/AnnotationList.h"
#include "validator/ContentFacts.h"
#include "validator/FileSyntax.h"
#include "validator/ObjectGraph.h"
#include "validator/PageList.h"
#include "validator/StructureTree.h"
#include "validator/XmpFacts.h"
#include "validator/XmpPacket.h"

#include <qpdf/QPDF.hh>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelorin::validator {

// A PDF opened for checking with everything the rules read, gathered once: the objects
// (qpdf), the pages, the structure tree, the page content, the XMP metadata, the annotations
// and the objects found anywhere in the file. Throws ValidatorFailure when the file cannot be
// checked.
class CheckedDocument {
public:
    explicit CheckedDocument(const std::string& path);

    QPDF& qpdf() const { return *qpdf_; }
    QPDFObjectHandle catalog() const { return qpdf_->getRoot(); }
    QPDFObjectHandle trailer() const { return qpdf_->getTrailer(); }
    // The version of the file header, e.g. "1.7".
    std::string headerVersion() const { return qpdf_->getPDFVersion(); }

    const PageList& pages() const { return pages_; }
    const StructureTree& structure() const { return structure_; }
    const ContentFacts& content() const { return content_; }
    const XmpFacts& xmp() const { return xmp_; }
    const ObjectGraph& objects() const { return objects_; }
    // Every metadata stream found in the file, read once.
    const std::vector<XmpPacket>& xmpPackets() const { return xmpPackets_; }
    const FileSyntax& syntax() const { return syntax_; }
    // The strings of each page and form content stream as written, with the stream's report
    // context; read from the decoded streams the first time a rule asks.
    const std::vector<std::pair<std::string, ObjectSyntax>>& contentSyntax() const;
    const std::vector<AnnotationEntry>& annotations() const { return annotations_; }

    static constexpr std::string_view catalogContext = "root/document[0]/catalog[0]";

private:
    std::unique_ptr<QPDF> qpdf_;
    PageList pages_;
    StructureTree structure_;
    ContentFacts content_;
    XmpFacts xmp_;
    ObjectGraph objects_;
    std::vector<XmpPacket> xmpPackets_;
    FileSyntax syntax_;
    mutable std::optional<std::vector<std::pair<std::string, ObjectSyntax>>> contentSyntax_;
    std::vector<AnnotationEntry> annotations_;
};

} // namespace pelorin::validator
