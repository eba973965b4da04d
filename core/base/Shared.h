#pragma once

#include <memory>
#include <utility>

namespace pelorin {

// An immutable value shared between copies of the records that hold it: copying the holder (a
// project and each of its undo steps, say) never copies a large value such as an inspection. The
// value is replaced whole, never changed in place.
template <class T> class Shared {
public:
    Shared() : value_(std::make_shared<const T>()) {}
    Shared(T value) : value_(std::make_shared<const T>(std::move(value))) {} // NOLINT: implicit

    const T& get() const { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }

    // True when both holders share one value (then they are certainly equal).
    bool sharesWith(const Shared& other) const { return value_ == other.value_; }

private:
    std::shared_ptr<const T> value_;
};

} // namespace pelorin
