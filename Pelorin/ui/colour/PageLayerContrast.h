#pragma once

#include "Pelorin/model/colour/ColorWorkspaceModel.h"

namespace pelorin {

// The colour workspace's contrast check over the page layer: the text and then the graphics of
// one PDF, rendered and read by the same renderer the canvas shows. Runs on the calling thread.
namespace PageLayerContrast {

// A ContrastMeasure. Throws LocalError when the PDF cannot be read or a page rendered, and
// CancellationError once `isCancelled` answers true.
ContrastResults measure(const SharedBytes& pdf, const std::vector<GraphicFact>& facts,
                        const std::map<std::string, std::string>& drawn,
                        const std::function<bool()>& isCancelled);

} // namespace PageLayerContrast
} // namespace pelorin
