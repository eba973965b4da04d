#include "engine/repair/CandidateWriter.h"

#include "core/base/LocalError.h"
#include "core/bridge/JobFiles.h"
#include "core/storage/FileSystem.h"
#include "engine/inspect/ObjectValues.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdint>

namespace pelorin::engine {

namespace {

const std::string tooLarge = "The repaired PDF would exceed the safe output size.";

// The end of the writer's pipeline: passes the bytes to the file in large pieces, counting them,
// and refuses to go past the limit.
class FilePipeline final : public Pipeline {
public:
    FilePipeline(WritableFile& file, std::uint64_t largest)
        : Pipeline("candidate", nullptr), file_(file), largest_(largest) {
        buffer_.reserve(bufferSize);
    }

    void write(unsigned char const* data, size_t length) override {
        if (length > largest_ - written_) {
            throw LocalError(tooLarge);
        }
        written_ += length;
        if (buffer_.size() + length > bufferSize) {
            flush();
        }
        if (length >= bufferSize) {
            file_.write(ByteView(data, length));
        } else {
            buffer_.insert(buffer_.end(), data, data + length);
        }
    }

    void finish() override { flush(); }

private:
    static constexpr std::size_t bufferSize = 1 << 20;

    void flush() {
        file_.write(buffer_);
        buffer_.clear();
    }

    WritableFile& file_;
    const std::uint64_t largest_;
    Bytes buffer_;
    std::uint64_t written_ = 0;
};

// Writes the document and then hands the writer to `written`, which may ask it for the numbers
// it gave the objects.
template <class Written>
SharedBytes writeFile(QPDF& document, const std::filesystem::path& path, std::uint64_t largest,
                      const Written& written) {
    JobFiles::writeAtomically(path, [&](WritableFile& file) {
        FilePipeline pipeline(file, largest);
        QPDFWriter writer(document);
        writer.setOutputPipeline(&pipeline);
        writer.setDeterministicID(true);
        // PDF/A requires an end-of-line marker before every endstream (ISO 19005-1, 6.1.7;
        // ISO 19005-2, 6.1.7.1), so a candidate never loses a PDF/A claim for its stream layout.
        writer.setNewlineBeforeEndstream(true);
        writer.write();
        pipeline.finish(); // in case the writer left the last piece in the buffer
        written(writer);
    });
    return JobFiles::readShared(path, largest, tooLarge);
}

} // namespace

SharedBytes CandidateWriter::write(QPDF& document, const std::filesystem::path& path,
                                   std::uint64_t largest) {
    return writeFile(document, path, largest, [](QPDFWriter&) {});
}

SharedBytes CandidateWriter::write(QPDF& document, const std::filesystem::path& path,
                                   const Named& followed, Renumbered& renumbered) {
    return writeFile(document, path,
                     static_cast<std::uint64_t>(DocumentLimits::maximumWorkerFileBytes),
                     [&](QPDFWriter& writer) {
                         for (const auto& [name, object] : followed) {
                             if (!object.isIndirect()) {
                                 continue;
                             }
                             // An object the file does not hold has the number 0.
                             const auto number = writer.getRenumberedObjGen(object.getObjGen());
                             if (number.getObj() > 0) {
                                 renumbered[name] = ObjectValues::reference(number);
                             }
                         }
                     });
}

} // namespace pelorin::engine
