#include "core/pdf/BoundedSink.h"

#include <algorithm>
#include <stdexcept>

namespace pelorin {

BoundedSink::BoundedSink(std::size_t limit) : Pipeline("bounded sink", nullptr), limit_(limit) {}

void BoundedSink::write(unsigned char const* data, std::size_t length) {
    if (length > limit_ - std::min(limit_, data_.size())) {
        overflowed_ = true;
        throw std::length_error("stream data over its limit");
    }
    data_.append(reinterpret_cast<const char*>(data), length);
}

} // namespace pelorin
