#pragma once

#include "core/bridge/LocalEngine.h"

namespace pelorin {

// The engine bridge's services from the page layer: the appearance comparison
// (VisualComparison over AppearancePageSource), the text-contrast measurement (ContrastAudit
// over ContrastPageSource) and the invisible text layer of a searchable copy (OCRLayer). Each
// runs synchronously on the caller's thread with documents of its own.
namespace PageLayerServices {

LocalEngine::Services engineServices();

} // namespace PageLayerServices
} // namespace pelorin
