#include "engine/SideBySide.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace pelorin::engine {

void sideBySide(std::size_t parts, const std::function<void(std::size_t part)>& work) {
    std::vector<std::exception_ptr> failures(parts);
    const auto run = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::size_t started = 1;
    try {
        for (; started < parts; ++started) {
            threads.emplace_back(run, started);
        }
    } catch (const std::system_error&) {
        // No further thread: the parts not started run here, after the first.
    }
    for (std::size_t part = 0; part < parts; part = part == 0 ? started : part + 1) {
        run(part);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace pelorin::engine
