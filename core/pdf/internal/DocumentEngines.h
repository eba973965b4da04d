#pragma once

#include "core/base/Bytes.h"

#include <qpdf/QPDF.hh>

#include <memory>
#include <string>

class PDFDoc;
class SplashOutputDev;

namespace pelorin {

// What a PDFDocument holds: its bytes and the two readers over them.
struct DocumentEngines {
    explicit DocumentEngines(SharedBytes documentBytes);
    ~DocumentEngines();

    SharedBytes bytes;
    QPDF objects;                              // reads over `bytes` without copying them
    std::unique_ptr<PDFDoc> interpreter;       // Poppler, reading over `bytes` as well
    std::unique_ptr<SplashOutputDev> renderer; // made by the first rendering, for all pages
    // The display profile every output device over `interpreter` converts colours to; empty for
    // Poppler's own choice (see ScreenColour.h).
    std::shared_ptr<void> displayProfile;
    // Start of the names of the marker operators put into content for the collector, chosen at
    // random per document so that no content of the file can pass for a marker.
    std::string markerPrefix;
};

} // namespace pelorin
