#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelorin::json {

// Where a value sits in a document being read, such as `nodes[3].actual_text`. A path refers to
// its parent, so extending one costs nothing; the text is only built when reading fails. A path
// must not outlive the path it was extended from.
class Path {
public:
    Path() = default;

    Path key(std::string_view name) const { return Path(this, name, 0, Kind::key); }
    Path index(std::size_t position) const { return Path(this, {}, position, Kind::index); }

    std::string text() const;

private:
    enum class Kind { root, key, index };

    Path(const Path* parent, std::string_view name, std::size_t position, Kind kind)
        : parent_(parent), name_(name), position_(position), kind_(kind) {}

    const Path* parent_ = nullptr;
    std::string_view name_;
    std::size_t position_ = 0;
    Kind kind_ = Kind::root;
};

} // namespace pelorin::json
