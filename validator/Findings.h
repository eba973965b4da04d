#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pelorin::validator {

// One place where something was found: its report context and a short detail.
struct Finding {
    std::string context;
    std::string detail;
};

// Findings counted in full but kept only up to a cap, so that a hostile file with millions of
// offending operators cannot exhaust memory.
class Findings {
public:
    static constexpr std::size_t maximumKept = 1000;

    void add(std::string context, std::string detail = {}) {
        ++count_;
        if (kept_.size() < maximumKept) {
            kept_.push_back({std::move(context), std::move(detail)});
        }
    }
    // Adds findings made after these, as if each had been added here in turn.
    void append(Findings&& later) {
        count_ += later.count_;
        for (Finding& finding : later.kept_) {
            if (kept_.size() >= maximumKept) {
                break;
            }
            kept_.push_back(std::move(finding));
        }
    }
    std::size_t count() const { return count_; }
    const std::vector<Finding>& kept() const { return kept_; }

private:
    std::size_t count_ = 0;
    std::vector<Finding> kept_;
};

} // namespace pelorin::validator
