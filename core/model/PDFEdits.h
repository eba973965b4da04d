#pragma once

#include "core/base/SharedList.h"
#include "core/json/Json.h"
#include "core/model/BookmarkEdit.h"
#include "core/model/ButtonStateEdit.h"
#include "core/model/ColorEdit.h"
#include "core/model/LabelEdit.h"
#include "core/model/NewFieldEdit.h"
#include "core/model/NodeEdit.h"
#include "core/model/OrderEdit.h"
#include "core/model/OutlineEntry.h"
#include "core/model/PageLabelRange.h"
#include "core/model/RoleMappingEdit.h"
#include "core/model/StructureItem.h"
#include "core/model/UnicodeMapEdit.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelorin {

struct PDFInspection;

// The edit draft of one project: every repair the user has chosen for one PDF, as one value. It
// goes to the engine as the "edits" of a repair request; the original PDF is never changed. An
// optional list that is present, even empty, is an edit; an absent one is not. The draft checks
// nothing itself: each list is validated before it enters a draft.
struct PDFEdits {
    std::optional<std::vector<RoleMappingEdit>> roleMap;
    std::optional<std::vector<UnicodeMapEdit>> unicodeMaps; // one per font
    std::optional<std::vector<std::string>> embedFonts;     // PDFFont.id of each font to embed
    std::optional<std::vector<ColorEdit>> colors;
    std::optional<std::vector<NewFieldEdit>> newFields; // appended to their containers in order
    std::optional<std::vector<ButtonStateEdit>> buttonStates;
    std::optional<std::vector<OutlineEntry>> outline;      // the whole new outline
    std::optional<std::vector<PageLabelRange>> pageLabels; // the whole new page-label table
    std::optional<std::vector<StructureItem>> structure;   // the whole new tag tree
    std::optional<std::string> title;
    std::optional<std::string> language;
    // Shared between copies of the draft (its undo steps, the saved copy, the views' copies), so
    // an edit of one element copies only the chunk of edits it changes.
    SharedList<NodeEdit> nodes;
    std::vector<OrderEdit> orders;
    std::vector<LabelEdit> forms; // labels of existing form fields
    std::vector<LabelEdit> links; // descriptions of existing links
    std::vector<BookmarkEdit> bookmarks;
    // True: every page's tab order follows the tag structure; false or absent: left as it is.
    std::optional<bool> structureTabOrder;
    std::optional<std::int64_t> pdfuaPart; // the PDF/UA part the output declares: 1 or 2

    // The longest document title and language tag a draft may set, in characters.
    static constexpr std::size_t maximumTitleLength = 1000;
    static constexpr std::size_t maximumLanguageLength = 100;

    // Checks the document's own values against the PDF they are meant for: a title of at most
    // 1,000 characters, a language that is empty or a language tag of at most 100 characters,
    // and the PDF/UA part that matches the PDF's version (2 for PDF 2.0, else 1). Throws
    // LocalError at the first failure.
    void validateDocument(const PDFInspection& inspection) const;

    // A draft with these values and nothing else. A default-constructed draft is the empty one.
    static PDFEdits make(std::optional<std::string> title, std::optional<std::string> language,
                         std::vector<NodeEdit> nodes);

    // True when the draft holds no edit: no optional list or text present (even empty), no
    // element in the required lists, no tab order of true and no PDF/UA part.
    bool isEmpty() const;

    static PDFEdits fromJson(const json::ObjectReader& reader);
    json::OrderedValue toJson() const;

    // Field by field; lists element by element in order; texts by canonical equivalence.
    bool operator==(const PDFEdits& other) const;
};

} // namespace pelorin
