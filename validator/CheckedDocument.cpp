#include "validator/CheckedDocument.h"

#include "validator/PageContentReader.h"
#include "validator/PdfObjects.h"
#include "validator/ValidatorFailure.h"
#include "validator/WorkerCount.h"

#include <qpdf/QPDFExc.hh>

#include <fstream>
#include <sstream>

namespace pelorin::validator {

namespace {

// A copy of the document qpdf reads from `bytes`, which must outlive it.
std::unique_ptr<QPDF> openDocument(const std::string& bytes, const std::string& description) {
    auto document = std::make_unique<QPDF>();
    document->setSuppressWarnings(true);
    try {
        document->processMemoryFile(description.c_str(), bytes.data(), bytes.size());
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

// The bytes of the file; a file that opens but cannot be read gives the bytes read so far,
// which qpdf then refuses as it refuses any damaged file.
std::shared_ptr<const std::string> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ValidatorFailure("The file could not be opened for reading.");
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::make_shared<const std::string>(std::move(bytes).str());
}

} // namespace

CheckedDocument::CheckedDocument(const File& file)
    : CheckedDocument(readFile(file.path), file.path, 0, file.workers, file.fitToContent) {}

CheckedDocument::CheckedDocument(std::string bytes, int nesting)
    : CheckedDocument(std::make_shared<const std::string>(std::move(bytes)), "embedded file",
                      nesting, 1, false) {}

// qpdf reads the objects of a document on demand: the bytes live as long as the document.
CheckedDocument::CheckedDocument(std::shared_ptr<const std::string> bytes,
                                 const std::string& description, int nesting, int workers,
                                 bool fitToContent)
    : bytes_(std::move(bytes)), qpdf_(openDocument(*bytes_, description)),
      syntax_(FileSyntax::parse(*bytes_, *qpdf_)), nesting_(nesting) {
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
    int threads = WorkerCount::withinMemory(workers, WorkerCount::memoryRoom(), bytes_->size());
    if (fitToContent) {
        threads = WorkerCount::forContent(threads, PageContentReader::storedContentBytes(pages_));
    }
    content_ = PageContentReader::read(*qpdf_, pages_, structure_, threads,
                                       [&] { return openDocument(*bytes_, description); });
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
