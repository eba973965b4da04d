#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pelorin {

// The pieces an advisory sheet section is made of, each with what it shows and what it does;
// the sheet's widget draws them as they come and forwards presses and edits.

// A text in one of the sheet's looks.
struct AdvisoryText {
    enum class Look {
        callout,          // an item's own text
        calloutMedium,    // an item's own text, quoted
        caption,          // context and advice
        secondaryCaption, // explanations
        footnote,         // the smallest, secondary caption
        warning,          // a caption in the warning colour
    };

    std::string text;
    Look look = Look::callout;
    bool selectable = false;
    // The most lines shown; 0 shows all.
    int maxLines = 0;
};

struct AdvisoryButton {
    std::string label;
    bool enabled = true;
    std::function<void()> press;
};

// The language code typed for one passage, keyed by the passage's id.
struct AdvisoryField {
    std::string passage;
    std::string text;
    std::function<void(const std::string&)> edit;
};

struct AdvisoryToggle {
    std::string label;
    bool on = false;
    std::function<void(bool)> set;
};

// One horizontal row of controls under an item.
using AdvisoryControl = std::variant<AdvisoryText, AdvisoryField, AdvisoryButton>;
using AdvisoryControls = std::vector<AdvisoryControl>;

// One item: "Page <n>" when it has a page, then its texts and rows of controls in order.
struct AdvisoryRow {
    std::string id;
    std::optional<std::int64_t> page;
    std::vector<std::variant<AdvisoryText, AdvisoryControls>> parts;
};

using AdvisoryBlock = std::variant<AdvisoryText, AdvisoryButton, AdvisoryToggle, AdvisoryRow>;

} // namespace pelorin
