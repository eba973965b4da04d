#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView byteView(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view textView(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// An immutable byte string shared between copies: copying a SharedBytes (and so every record that
// holds one, such as a project and each of its undo steps) never copies the bytes themselves.
class SharedBytes {
public:
    SharedBytes() : bytes_(none()) {}
    explicit SharedBytes(Bytes bytes) : bytes_(std::make_shared<const Bytes>(std::move(bytes))) {}
    explicit SharedBytes(ByteView bytes) : SharedBytes(Bytes(bytes.begin(), bytes.end())) {}

    ByteView view() const { return *bytes_; }
    const std::uint8_t* data() const { return bytes_->data(); }
    std::size_t size() const { return bytes_->size(); }
    bool empty() const { return bytes_->empty(); }
    const std::shared_ptr<const Bytes>& shared() const { return bytes_; }

    // Equal when the bytes are equal; sharing the same buffer is the fast path.
    friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
        return a.bytes_ == b.bytes_ || *a.bytes_ == *b.bytes_;
    }

private:
    static const std::shared_ptr<const Bytes>& none() {
        static const auto nothing = std::make_shared<const Bytes>();
        return nothing;
    }

    std::shared_ptr<const Bytes> bytes_;
};

} // namespace pelorin
