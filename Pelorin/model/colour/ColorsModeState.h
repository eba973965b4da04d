#pragma once

#include "Pelorin/model/colour/ColorWorkspaceModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

// The "All colors" mode as the workspace's state shows it: why nothing can be edited, or the
// list of colour instructions and, for the selected one, its editor and page.
struct ColorsModeState {
    enum class View { unavailable, empty, instructions };

    struct Row {
        std::string id;
        std::string title; // colour and usage
        std::string pages; // "Page 1, 3"
        std::string color;

        bool operator==(const Row&) const = default;
    };

    struct Editor {
        std::string headline; // usage and colour space
        std::optional<std::string> approximation;
        std::string affects;
        std::string current; // the draft colour shown in "New RGB color"
        std::optional<std::string> ratio;
        std::optional<std::string> verdict;
        std::string count;
        bool suggestEnabled = false;
        bool resetEnabled = false;
        std::optional<std::int64_t> page; // the page the preview shows
        PageRects markers;
    };

    View view = View::empty;
    // The title and description of the unavailable and empty views.
    std::string title;
    std::string description;
    std::optional<Editor> editor;

    // Everything but the list, which `rows` gives: it changes only with the document, while the
    // rest follows every keystroke.
    static ColorsModeState of(const ColorWorkspaceModel& workspace);
    // One row per colour instruction of the document, in its order.
    static std::vector<Row> rows(const ColorWorkspaceModel& workspace);
};

} // namespace pelorin
