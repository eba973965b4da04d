#include "core/pdf/internal/QuietQpdf.h"

#include <qpdf/QPDFLogger.hh>

namespace pelorin::QuietQpdf {

void silence(QPDF& qpdf) {
    auto logger = QPDFLogger::create();
    logger->setInfo(logger->discard());
    logger->setWarn(logger->discard());
    logger->setError(logger->discard());
    qpdf.setLogger(logger);
    qpdf.setSuppressWarnings(true);
}

} // namespace pelorin::QuietQpdf
