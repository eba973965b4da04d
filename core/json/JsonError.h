#pragma once

#include "core/json/JsonPath.h"

#include <stdexcept>
#include <string>

namespace pelorin::json {

// A document that does not have the expected shape. `what()` is "<path>: <problem>" (or just the
// problem at the top level), e.g. "nodes[3].actual_text: a text is required here".
class JsonError : public std::runtime_error {
public:
    JsonError(const Path& path, const std::string& problem) : JsonError(path.text(), problem) {}
    JsonError(const std::string& path, const std::string& problem)
        : std::runtime_error(path.empty() ? problem : path + ": " + problem), path_(path),
          problem_(problem) {}

    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }

private:
    std::string path_;
    std::string problem_;
};

} // namespace pelorin::json
