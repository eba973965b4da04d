#pragma once

#include <memory>

class PDFDoc;

namespace pelorin {

// Poppler takes a document's single output intent profile as the display profile of every page
// it interprets, and builds four colour transforms from it for each page. With the sampled tone
// curves of the common sRGB IEC61966-2.1 profile that costs tens of milliseconds a page, most of
// the time of interpreting a PDF/A document. When the output intent is sRGB, the interpreter
// uses an sRGB profile with parametric tone curves instead, which gives the same colours at a
// fraction of the cost: the interpreter's view of the catalog leaves /OutputIntents out (the
// document's bytes and qpdf's reading of them keep it) and the returned profile is to be set as
// the display profile of each output device. Any other output intent is left as it is, and an
// empty profile is returned.
std::shared_ptr<void> screenDisplayProfile(PDFDoc& document);

} // namespace pelorin
