#include "validator/CheckedDocument.h"

#include "validator/ContentScanner.h"
#include "validator/PdfObjects.h"
#include "validator/ValidatorFailure.h"

#include <qpdf/QPDFExc.hh>

#include <fstream>

namespace pelorin::validator {

namespace {

std::unique_ptr<QPDF> openFile(const std::string& path) {
    if (!std::ifstream(path, std::ios::binary)) {
        throw ValidatorFailure("The file could not be opened for reading.");
    }
    auto document = std::make_unique<QPDF>();
    document->setSuppressWarnings(true);
    try {
        document->processFile(path.c_str());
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

} // namespace

CheckedDocument::CheckedDocument(const std::string& path)
    : qpdf_(openFile(path)), syntax_(FileSyntax::read(path, *qpdf_)) {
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
