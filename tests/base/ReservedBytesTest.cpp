#include "core/base/ReservedBytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace pelorin {
namespace {

// Below and above the size from which the memory is provided at once, and a size that does not
// end on a page: the room is all there, empty, and filling it neither moves it nor loses a byte.
TEST(ReservedBytes, HoldsTheWholeRoomEmptyAndFillsWithoutMoving) {
    for (const std::size_t capacity :
         {std::size_t{0}, std::size_t{1}, std::size_t{4096}, (std::size_t{9} << 20) + 123}) {
        SCOPED_TRACE(capacity);
        Bytes bytes = reservedBytes(capacity);
        EXPECT_TRUE(bytes.empty());
        ASSERT_GE(bytes.capacity(), capacity);
        const std::uint8_t* const start = bytes.data();
        for (std::size_t i = 0; i < capacity; ++i)
            bytes.push_back(static_cast<std::uint8_t>(i * 7));
        EXPECT_EQ(bytes.data(), start);
        for (std::size_t i = 0; i < capacity; i += 4093)
            ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i * 7));
    }
}

} // namespace
} // namespace pelorin
