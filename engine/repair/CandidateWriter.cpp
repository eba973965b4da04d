#include "engine/repair/CandidateWriter.h"

#include "core/base/LocalError.h"
#include "core/model/DocumentLimits.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>

namespace pelorin::engine {

namespace {

const std::string tooLarge = "The repaired PDF would exceed the safe output size.";

const auto largest = static_cast<std::size_t>(DocumentLimits::maximumWorkerFileBytes);

// The end of the writer's pipeline: appends to one buffer and refuses to grow past the limit.
class BytesPipeline final : public Pipeline {
public:
    explicit BytesPipeline(Bytes& bytes) : Pipeline("candidate", nullptr), bytes_(bytes) {}

    void write(unsigned char const* data, size_t length) override {
        if (length > largest - bytes_.size()) {
            throw LocalError(tooLarge);
        }
        bytes_.insert(bytes_.end(), data, data + length);
    }

    void finish() override {}

private:
    Bytes& bytes_;
};

} // namespace

Bytes CandidateWriter::write(QPDF& document, std::size_t expectedSize) {
    Bytes bytes;
    bytes.reserve(std::min(expectedSize + expectedSize / 8, largest));
    BytesPipeline pipeline(bytes);
    QPDFWriter writer(document);
    writer.setOutputPipeline(&pipeline);
    writer.setDeterministicID(true);
    writer.write();
    return bytes;
}

} // namespace pelorin::engine
