#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace pelorin {

// Large values that a short-lived program lets go of just before it ends. Freeing a tree of a
// million small blocks takes a tenth of a second that the program would otherwise spend on
// nothing, since the system takes back all of its memory at once when it exits. A program that
// ends right after its work asks for that with `keepUntilExit`; everywhere else (tests, the
// application) values are freed where they are let go, as usual.
struct LateRelease {
    // From now on, values handed to `release` stay allocated, and reachable, until the process
    // ends. Call once, at the start of the program.
    static void keepUntilExit();

    // Lets go of `value`: frees it now, or keeps it until the process ends.
    template <class T> static void release(T&& value) {
        static_assert(!std::is_lvalue_reference_v<T>, "release takes the value itself");
        using Value = std::remove_cvref_t<T>;
        if (!keeping()) {
            [[maybe_unused]] const Value gone(std::forward<T>(value));
            return;
        }
        keep(std::make_shared<Value>(std::forward<T>(value)));
    }

private:
    static bool keeping();
    static void keep(std::shared_ptr<void> value);
};

} // namespace pelorin
