#pragma once

#include "core/pdf/PageContent.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <vector>

namespace pelorin::engine {

// A font that an annotation's normal appearance selects (Tf), such as the font of a form field's
// value or of a free text annotation: the page's content never draws it, yet readers show it.
struct AppearanceFont {
    QPDFObjectHandle dictionary; // the font dictionary
    std::string resourceName;    // its key under /Font in the appearance's resources
    OperatorRef selectedIn;      // the Tf, in the appearance stream
};

// The fonts selected by the normal appearance streams (/AP /N, one stream or one per state) of
// the page's annotations, in /Annots order, each once per appearance stream. Streams that cannot
// be decoded or parsed, or that decode to more than `maximumAppearanceBytes`, are passed over.
struct AppearanceFonts {
    static constexpr std::size_t maximumAppearanceBytes = 1 << 20;
    static constexpr std::size_t maximumAnnotations = 10'000;

    static std::vector<AppearanceFont> read(QPDFObjectHandle page);
};

} // namespace pelorin::engine
