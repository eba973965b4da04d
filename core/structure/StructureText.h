#pragma once

#include "core/model/PDFInspection.h"
#include "core/model/StructureItem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// A read-only digest of a structure plan taken against the inspection of the same PDF: the text
// each element carries by itself and with everything below it, how deep it sits, and how the
// whole draft reads from top to bottom. The structure workspace rebuilds it whenever its plan
// changes. Building never fails: malformed plans are read as far as they make sense, and every
// walk is bounded and uses an explicit stack, so a cyclic or very deep plan is safe.
class StructureText {
public:
    struct PreviewRow {
        enum class Kind {
            text,    // the row reads text
            group,   // no text of its own, but children that follow as rows of their own
            missing, // neither text nor children: nothing would be read
        };

        std::string id;
        std::string role;
        std::int64_t depth = 0;
        std::string text; // empty for group and missing rows
        Kind kind = Kind::text;

        bool operator==(const PreviewRow&) const = default;
    };

    using TextMap = std::map<std::string, std::string, std::less<>>;
    using DepthMap = std::map<std::string, std::int64_t, std::less<>>;

    // The roles that run inside a line of text rather than starting a block.
    static const std::vector<std::string>& inlineRoles();

    StructureText(const std::vector<StructureItem>& plan, const PDFInspection& inspection);

    // Element id to its own text: its replacement or alternative text as it stands, else the
    // cleaned texts of its content items and marks, else its tag's label.
    const TextMap& own() const { return own_; }
    // Element id to its own text joined with its children's combined texts, cleaned and cut to
    // 600 user-perceived characters.
    const TextMap& combined() const { return combined_; }
    // The draft as it reads, top to bottom; artifacts and what lies below them give no rows.
    const std::vector<PreviewRow>& preview() const { return preview_; }
    // Element id to its nesting depth, 0 for a root; only elements reached from a root within
    // 99 levels.
    const DepthMap& depths() const { return depths_; }

    std::optional<std::int64_t> depth(std::string_view id) const;
    // "Whole document" for a top "Document" element, else the element's combined text.
    std::string label(const StructureItem& item) const;

    bool operator==(const StructureText&) const = default;

private:
    TextMap own_;
    TextMap combined_;
    std::vector<PreviewRow> preview_;
    DepthMap depths_;
};

} // namespace pelorin
