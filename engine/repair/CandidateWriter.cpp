#include "engine/repair/CandidateWriter.h"

#include "core/base/LocalError.h"
#include "core/model/DocumentLimits.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace pelorin::engine {

namespace {

const std::string tooLarge = "The repaired PDF would exceed the safe output size.";

} // namespace

Bytes CandidateWriter::write(QPDF& document) {
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.setDeterministicID(true);
    writer.write();
    const std::unique_ptr<Buffer> buffer(writer.getBuffer());
    if (buffer->getSize() > static_cast<std::size_t>(DocumentLimits::maximumWorkerFileBytes)) {
        throw LocalError(tooLarge);
    }
    const auto* begin = buffer->getBuffer();
    return Bytes(begin, begin + buffer->getSize());
}

} // namespace pelorin::engine
