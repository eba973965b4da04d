#include "validator/CheckedDocument.h"

#include "validator/ContentScanner.h"
#include "validator/PdfObjects.h"
#include "validator/ValidatorFailure.h"

#include <qpdf/QPDFExc.hh>

#include <fstream>

namespace pelorin::validator {

namespace {

// A document qpdf has read with `process`.
template <typename Process> std::unique_ptr<QPDF> openDocument(Process process) {
    auto document = std::make_unique<QPDF>();
    document->setSuppressWarnings(true);
    try {
        process(*document);
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password) {
            throw ValidatorFailure("The file is protected by a password and cannot be checked.");
        }
        throw ValidatorFailure("The file is not a PDF document that can be read.");
    } catch (const std::exception&) {
        throw ValidatorFailure("The file is not a PDF document that can be read.");
    }
    return document;
}

std::unique_ptr<QPDF> openFile(const std::string& path) {
    if (!std::ifstream(path, std::ios::binary)) {
        throw ValidatorFailure("The file could not be opened for reading.");
    }
    return openDocument([&](QPDF& document) { document.processFile(path.c_str()); });
}

} // namespace

CheckedDocument::CheckedDocument(const std::string& path)
    : CheckedDocument(
          openFile(path), [&](QPDF& qpdf) { return FileSyntax::read(path, qpdf); }, 0) {}

CheckedDocument::CheckedDocument(std::string bytes, int nesting)
    : CheckedDocument(std::make_shared<const std::string>(std::move(bytes)), nesting) {}

// qpdf reads the objects of a document on demand: the bytes live as long as the document.
CheckedDocument::CheckedDocument(std::shared_ptr<const std::string> bytes, int nesting)
    : CheckedDocument(
          openDocument([&](QPDF& document) {
              document.processMemoryFile("embedded file", bytes->data(), bytes->size());
          }),
          [&](QPDF& qpdf) { return FileSyntax::parse(*bytes, qpdf); }, nesting) {
    bytes_ = std::move(bytes);
}

CheckedDocument::CheckedDocument(std::unique_ptr<QPDF> qpdf,
                                 const std::function<FileSyntax(QPDF&)>& readSyntax, int nesting)
    : qpdf_(std::move(qpdf)), syntax_(readSyntax(*qpdf_)), nesting_(nesting) {
    try {
        pages_ = PageList(*qpdf_);
        structure_ = StructureTree(catalog(), pages_);
        xmp_ = XmpFacts::read(catalog());
        objects_ = ObjectGraph::walk(*qpdf_);
        xmpPackets_ = XmpPacket::readAll(objects_, catalog());
        annotations_ = listAnnotations(pages_);
    } catch (const ValidatorFailure&) {
        throw;
    } catch (const std::exception&) {
        throw ValidatorFailure("The document's objects could not be read.");
    }
    content_ = ContentScanner::scan(pages_, structure_);
}

const std::vector<Jpeg2000Image>& CheckedDocument::jpeg2000Images() const {
    if (!jpeg2000Images_) {
        jpeg2000Images_ = Jpeg2000Image::find(content_);
    }
    return *jpeg2000Images_;
}

const std::vector<std::pair<std::string, ObjectSyntax>>& CheckedDocument::contentSyntax() const {
    if (contentSyntax_) {
        return *contentSyntax_;
    }
    contentSyntax_.emplace();
    auto read = [&](QPDFObjectHandle stream, const std::string& context) {
        if (std::optional<std::string> data = PdfObjects::streamData(stream)) {
            contentSyntax_->emplace_back(context, ObjectSyntax::readContent(*data));
        }
    };
    for (const PageEntry& entry : pages_.pages()) {
        QPDFObjectHandle contents = PdfObjects::get(entry.page, "/Contents");
        std::vector<QPDFObjectHandle> streams = contents.isArray()
                                                    ? contents.getArrayAsVector()
                                                    : std::vector<QPDFObjectHandle>{contents};
        for (std::size_t index = 0; index < streams.size(); ++index) {
            read(streams[index], entry.context + "/contentStream[" + std::to_string(index) + "]");
        }
    }
    for (const auto& [id, use] : content_.forms) {
        read(use.form, use.context);
    }
    return *contentSyntax_;
}

} // namespace pelorin::validator
