#pragma once

#include "core/pdf/PageContent.h"

#include <cstdint>
#include <utility>

namespace pelorin::engine {

// Where something was drawn on its page: the operator of the page's own content, then the
// operator inside the form XObject it drew. Sorting by it restores the drawing order of items
// that the collector lists apart (text, images, paths).
using DrawingOrder = std::pair<std::int64_t, std::int64_t>;

inline DrawingOrder drawingOrder(const OperatorRef& op, const OperatorRef& pageOperator) {
    return {pageOperator.index, op.index};
}

} // namespace pelorin::engine
