#pragma once

#include <algorithm>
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
// The bytes live in a buffer of their own or in memory that another owner keeps, such as a
// read-only mapping of a file.
class SharedBytes {
public:
    SharedBytes() = default;
    explicit SharedBytes(Bytes bytes) {
        auto buffer = std::make_shared<const Bytes>(std::move(bytes));
        view_ = *buffer;
        owner_ = std::move(buffer);
    }
    explicit SharedBytes(ByteView bytes) : SharedBytes(Bytes(bytes.begin(), bytes.end())) {}
    // The bytes of `view`, which stay valid for as long as `owner` lives.
    SharedBytes(std::shared_ptr<const void> owner, ByteView view)
        : owner_(std::move(owner)), view_(view) {}

    ByteView view() const { return view_; }
    const std::uint8_t* data() const { return view_.data(); }
    std::size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }

    // Equal when the bytes are equal; sharing the same memory is the fast path.
    friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
        return (a.data() == b.data() && a.size() == b.size()) ||
               std::ranges::equal(a.view_, b.view_);
    }

private:
    std::shared_ptr<const void> owner_;
    ByteView view_;
};

} // namespace pelorin
