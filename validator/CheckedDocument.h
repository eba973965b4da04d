#pragma once

#include "validator/AnnotationList.h"
#include "validator/ContentFacts.h"
#include "validator/FileSyntax.h"
#include "validator/Jpeg2000Image.h"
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
// and the objects found anywhere in the file. The file is read into memory once; the content of
// its pages is read by up to `workers` threads (PageContentReader), fewer where memory has no
// room for more and, when asked, where the pages have too little content to share among them
// (WorkerCount), with the same facts whatever their number. Throws
// ValidatorFailure when the file cannot be checked.
class CheckedDocument {
public:
    struct File {
        std::string path;
        int workers = 1;
        bool fitToContent = false;
    };
    explicit CheckedDocument(const File& file);
    // The PDF `bytes` embedded in another checked document, `nesting` levels deep.
    CheckedDocument(std::string bytes, int nesting);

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
    // The JPEG 2000 images, read on first use: only the PDF/A image rules need their data.
    const std::vector<Jpeg2000Image>& jpeg2000Images() const;

    // How deeply the document is embedded in the file being checked: 0 for the file itself.
    int nesting() const { return nesting_; }

    static constexpr std::string_view catalogContext = "root/document[0]/catalog[0]";

private:
    CheckedDocument(std::shared_ptr<const std::string> bytes, const std::string& description,
                    int nesting, int workers, bool fitToContent);

    std::shared_ptr<const std::string> bytes_; // the data qpdf reads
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
    int nesting_ = 0;
    // Filled on first use; a document is checked by one thread.
    mutable std::optional<std::vector<Jpeg2000Image>> jpeg2000Images_;
};

} // namespace pelorin::validator
